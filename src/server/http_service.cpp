#include "server/http_service.h"

#include <httplib.h>

#include "server/json_text.h"

namespace plim::server {
namespace {

// A read or a write that stalls longer ends its connection.
constexpr time_t kStallSeconds = 10;
constexpr time_t kKeepAliveSeconds = 5;
constexpr std::string_view kFormType = "application/x-www-form-urlencoded";
constexpr std::string_view kSendAsText = "send the recording as text/plain";

ApiRequest api_request(const httplib::Request& request) {
    ApiRequest out{
        .method = request.method,
        .path = request.path,
        .query = {},
        .body = request.body,
        .address = request.remote_addr,
    };
    for (const auto& [key, value] : request.params) {
        out.query.emplace(key, value);
    }
    return out;
}

void serve_site(const SiteFiles& site, const httplib::Request& request,
                httplib::Response& response) {
    if (request.method != "GET" && request.method != "HEAD") {
        response.status = 405;
        response.set_content(json_error("the site is read with GET"), "application/json");
        return;
    }
    const auto file = site.find(request.path);
    if (!file) {
        response.status = 404;
        response.set_content(json_error("no such file"), "application/json");
        return;
    }
    response.set_header("Cache-Control", file->cache_control);
    response.set_header("ETag", file->etag);
    response.set_header("X-Content-Type-Options", "nosniff");
    if (request.get_header_value("If-None-Match") == file->etag) {
        response.status = 304;
        return;
    }
    response.set_content(file->body, file->content_type.c_str());
}

}  // namespace

HttpService::HttpService(const Api& api, const SiteFiles& site)
    : server_(std::make_unique<httplib::Server>()) {
    server_->new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    // One byte over the largest recording, so that the API itself answers what is too large.
    server_->set_payload_max_length(kLargestRecording + 1);
    server_->set_read_timeout(kStallSeconds);
    server_->set_write_timeout(kStallSeconds);
    server_->set_keep_alive_timeout(kKeepAliveSeconds);
    const auto handler = [&api, &site](const httplib::Request& request,
                                       httplib::Response& response) {
        if (!Api::is_api_path(request.path)) {
            serve_site(site, request, response);
            return;
        }
        // The library reads a form's body as parameters, and only a short one: a recording is
        // sent as text.
        const bool form = request.get_header_value("Content-Type").starts_with(kFormType);
        const ApiResponse answer = form
                                       ? ApiResponse{.status = 415, .body = json_error(kSendAsText)}
                                       : api.handle(api_request(request));
        response.status = answer.status;
        response.set_header("Cache-Control", "no-store");
        response.set_header("X-Content-Type-Options", "nosniff");
        response.set_content(answer.body, answer.content_type.c_str());
    };
    const std::string every_path = ".*";
    server_->Get(every_path, handler);
    server_->Post(every_path, handler);
    server_->Put(every_path, handler);
    server_->Delete(every_path, handler);
    server_->Patch(every_path, handler);
    server_->Options(every_path, handler);
    // What the library answers by itself (a body too large, headers too long, a bad request)
    // gets the API's form of error too.
    server_->set_error_handler([](const httplib::Request& request, httplib::Response& response) {
        if (response.body.empty()) {
            const bool form = request.get_header_value("Content-Type").starts_with(kFormType);
            if (response.status == 413 && form) {
                response.status = 415;
            }
            const std::string_view message = response.status == 415 ? kSendAsText
                                             : response.status == 413
                                                 ? "a recording is at most 1 MiB"
                                                 : "the request cannot be served";
            response.set_content(json_error(message), "application/json");
        }
    });
    server_->set_exception_handler(
        [](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
            response.status = 500;
            response.set_content(json_error("the server failed"), "application/json");
        });
}

HttpService::~HttpService() = default;

int HttpService::bind(const std::string& host, int port) {
    if (port == 0) {
        return server_->bind_to_any_port(host);
    }
    return server_->bind_to_port(host, port) ? port : -1;
}

bool HttpService::run() {
    return server_->listen_after_bind();
}

void HttpService::stop() {
    server_->stop();
}

}  // namespace plim::server
