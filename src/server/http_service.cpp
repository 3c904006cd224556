#include "server/http_service.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "server/json_text.h"

namespace plim::server {
namespace {

// A read or a write that stalls longer ends its connection.
constexpr time_t kStallSeconds = 10;
constexpr time_t kKeepAliveSeconds = 5;
// The whole body of a request is read within this time.
constexpr std::chrono::seconds kBodySeconds{30};
constexpr std::string_view kFormType = "application/x-www-form-urlencoded";
constexpr std::string_view kMultipartType = "multipart/form-data";
constexpr std::string_view kSendAsText = "send the recording as text/plain";

ApiRequest api_request(const httplib::Request& request, std::string body) {
    ApiRequest out{
        .method = request.method,
        .path = request.path,
        .query = {},
        .body = std::move(body),
        .address = request.remote_addr,
    };
    for (const auto& [key, value] : request.params) {
        out.query.emplace(key, value);
    }
    return out;
}

// Sends the body as it is: a body the library would compress costs it up to a fifth of a second
// of a core at each request (brotli at its best), a length given makes it send the bytes
// unchanged. A reverse proxy in front may compress and cache.
void send_unchanged(std::string body, const std::string& content_type,
                    httplib::Response& response) {
    const auto shared = std::make_shared<const std::string>(std::move(body));
    response.set_content_provider(
        shared->size(), content_type,
        [shared](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            return sink.write(shared->data() + offset, std::min(length, shared->size() - offset));
        });
}

void answer(ApiResponse api_response, httplib::Response& response) {
    response.status = api_response.status;
    response.set_header("Cache-Control", "no-store");
    response.set_header("X-Content-Type-Options", "nosniff");
    send_unchanged(std::move(api_response.body), api_response.content_type, response);
}

enum class BodyRead { Complete, TooLarge, TooSlow };

// Reads the body, at most one byte over the largest recording, and all of it within
// kBodySeconds however slowly it trickles in.
BodyRead read_body(const httplib::ContentReader& reader, std::string& body) {
    const auto deadline = std::chrono::steady_clock::now() + kBodySeconds;
    BodyRead result = BodyRead::Complete;
    const bool read = reader([&](const char* data, std::size_t length) {
        if (std::chrono::steady_clock::now() > deadline) {
            result = BodyRead::TooSlow;
            return false;
        }
        if (body.size() + length > kLargestRecording) {
            result = BodyRead::TooLarge;
            return false;
        }
        body.append(data, length);
        return true;
    });
    // The library stops at once on a length over its limit.
    if (!read && result == BodyRead::Complete) {
        result = BodyRead::TooLarge;
    }
    return result;
}

void serve_site(const SiteFiles& site, const httplib::Request& request,
                httplib::Response& response) {
    if (request.method != "GET" && request.method != "HEAD") {
        response.status = 405;
        response.set_content(json_error("the site is read with GET"), "application/json");
        return;
    }
    auto file = site.find(request.path);
    if (!file) {
        response.status = 404;
        response.set_content(json_error("no such file"), "application/json");
        return;
    }
    response.set_header("Cache-Control", file->cache_control);
    response.set_header("ETag", file->etag);
    response.set_header("X-Content-Type-Options", "nosniff");
    // The page isolated from other sites, so that it may share memory with its worker.
    response.set_header("Cross-Origin-Opener-Policy", "same-origin");
    response.set_header("Cross-Origin-Embedder-Policy", "require-corp");
    if (request.get_header_value("If-None-Match") == file->etag) {
        response.status = 304;
        return;
    }
    send_unchanged(std::move(file->body), file->content_type, response);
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
    const auto without_body = [&api, &site](const httplib::Request& request,
                                            httplib::Response& response) {
        if (!Api::is_api_path(request.path)) {
            serve_site(site, request, response);
            return;
        }
        answer(api.handle(api_request(request, {})), response);
    };
    const auto with_body = [&api](const httplib::Request& request, httplib::Response& response,
                                  const httplib::ContentReader& reader) {
        const std::string type = request.get_header_value("Content-Type");
        if (type.starts_with(kFormType) || type.starts_with(kMultipartType)) {
            response.set_header("Connection", "close");
            answer({.status = 415, .body = json_error(kSendAsText)}, response);
            return;
        }
        std::string body;
        switch (read_body(reader, body)) {
            case BodyRead::Complete:
                break;
            case BodyRead::TooLarge:
                response.set_header("Connection", "close");
                answer({.status = 413, .body = json_error(kTooLargeError)}, response);
                return;
            case BodyRead::TooSlow:
                response.set_header("Connection", "close");
                answer({.status = 408, .body = json_error("the request took too long")}, response);
                return;
        }
        answer(Api::is_api_path(request.path)
                   ? api.handle(api_request(request, std::move(body)))
                   : ApiResponse{.status = 405, .body = json_error("the site is read with GET")},
               response);
    };
    const std::string every_path = ".*";
    server_->Get(every_path, without_body);
    server_->Options(every_path, without_body);
    server_->Post(every_path, with_body);
    server_->Put(every_path, with_body);
    server_->Delete(every_path, with_body);
    server_->Patch(every_path, with_body);
    // What the library answers by itself (a body too large, headers too long, a bad request)
    // gets the API's form of error too.
    server_->set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (!response.has_header("Content-Type")) {
            const std::string_view message =
                response.status == 413 ? kTooLargeError : "the request cannot be served";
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
