/*
 * Turns a whole request into its answer. Routes::answer refuses on the calling thread what needs
 * no work, then hands the rest to one of two pools: site paths to site_answer, API paths to
 * Api::handle, whose result api_answer converts. The outcome reaches the caller through `done`, so
 * nothing here returns an answer directly. The address passed to the API and the one
 * counted_client gives start from the same proxy headers.
 */
#include "server/http_routes.h"

#include <boost/beast/core/string.hpp>
#include <exception>

#include "server/client_address.h"
#include "server/json_text.h"
#include "server/rate_limit.h"
#include "server/request_target.h"

namespace plim::server {
namespace {

namespace http = boost::beast::http;

// The site's files and the boards are read from disk or the database, a moment each.
constexpr std::size_t kReadWorkers = 4;
constexpr std::string_view kFormType = "application/x-www-form-urlencoded";
constexpr std::string_view kMultipartType = "multipart/form-data";
constexpr std::string_view kSendAsText = "send the recording as text/plain";
// The page sends its recordings as they are; nothing else needs an encoding.
constexpr std::string_view kSendUnencoded = "send the recording without a Content-Encoding";
constexpr std::string_view kSiteIsRead = "the site is read with GET";

// 11 is Beast's number for HTTP/1.1. The answer leaves here without a Content-Length and without
// the request's keep-alive choice. Refusals pass through here too, so they carry the same no-store
// and nosniff headers.
HttpAnswer api_answer(const ApiResponse& response) {
    HttpAnswer answer{static_cast<http::status>(response.status), 11};
    answer.set(http::field::content_type, response.content_type);
    answer.set(http::field::cache_control, "no-store");
    answer.set("X-Content-Type-Options", "nosniff");
    answer.body() = response.body;
    return answer;
}

// Looks the file up first, so an unknown path is a JSON 404 whatever tag was sent.
HttpAnswer site_answer(const SiteFiles& site, const std::string& path,
                       const std::string& if_none_match) {
    auto file = site.find(path);
    if (!file) {
        return error_answer(404, "no such file");
    }
    HttpAnswer answer{http::status::ok, 11};
    answer.set(http::field::cache_control, file->cache_control);
    answer.set(http::field::etag, file->etag);
    answer.set("X-Content-Type-Options", "nosniff");
    // The page isolated from other sites, so that it may share memory with its worker.
    answer.set("Cross-Origin-Opener-Policy", "same-origin");
    // Under require-corp the browser blocks whatever the page loads from another origin unless
    // that origin opts in, so a picture or script added from elsewhere may not load.
    answer.set("Cross-Origin-Embedder-Policy", "require-corp");
    // The header is compared whole with one tag: a list of tags or `*` does not match and gets the
    // full file with 200.
    if (if_none_match == file->etag) {
        // A 304 has no body or type but keeps the tag and cache headers set above, which renew the
        // browser's copy.
        answer.result(http::status::not_modified);
        return answer;
    }
    answer.set(http::field::content_type, file->content_type);
    answer.body() = std::move(file->body);
    return answer;
}

// Every X-Forwarded-For line of the request, in order, as one list.
std::string forwarded_for(const HttpRequest::header_type& request) {
    // Each proxy may add a line of its own, and a plain lookup by name would return just the
    // first. Lines `a` and `b, c` become `a, b, c`, the order client_address receives them in.
    std::string list;
    for (const auto& field : request) {
        if (boost::beast::iequals(field.name_string(), "X-Forwarded-For")) {
            list += (list.empty() ? "" : ", ");
            list += field.value();
        }
    }
    return list;
}

}  // namespace

// The message is escaped by json_error, so it may hold quotes; the content type is ApiResponse's
// default.
HttpAnswer error_answer(int status, std::string_view message) {
    return api_answer({.status = status, .body = json_error(message)});
}

// `api` and `site` are kept by reference and must outlive this object. The pools are declared last
// and so destroyed first, while the members their jobs reach through `this` still exist.
Routes::Routes(const Api& api, const SiteFiles& site, std::vector<std::string> trusted_proxies)
    : api_(api),
      site_(site),
      trusted_proxies_(std::move(trusted_proxies)),
      reads_(kReadWorkers),
      replays_(usable_cores()) {}

void Routes::answer(HttpRequest request, const std::string& peer,
                    std::function<void(Answered)> done) {
    const bool reads = request.method() == http::verb::get || request.method() == http::verb::head;
    if (!reads) {
        const std::string_view type = request[http::field::content_type];
        // Compared by prefix because parameters may follow, as in `multipart/form-data;
        // boundary=x`.
        if (type.starts_with(kFormType) || type.starts_with(kMultipartType)) {
            return done({error_answer(415, kSendAsText)});
        }
        const std::string_view encoding = request[http::field::content_encoding];
        // `identity` names no encoding at all, so it passes like a missing header.
        if (!encoding.empty() && !boost::beast::iequals(encoding, "identity")) {
            return done({error_answer(415, kSendUnencoded)});
        }
    }
    RequestTarget target = parse_target(request.target());
    if (!Api::is_api_path(target.path)) {
        if (!reads) {
            return done({error_answer(405, kSiteIsRead)});
        }
        // The tag is copied into a string because a view into the request would dangle once this
        // call returns.
        reads_.post([this, path = std::move(target.path),
                     etag = std::string(request[http::field::if_none_match]),
                     done = std::move(done)] { done({site_answer(site_, path, etag)}); });
        return;
    }
    // Moving the body out leaves the headers intact for forwarded_for. The address is worked out
    // here, before posting, because the job keeps neither the request nor `peer`.
    ApiRequest api_request{
        .method = std::string(request.method_string()),
        .path = std::move(target.path),
        .query = std::move(target.query),
        .body = std::move(request.body()),
        .address = client_address(peer, forwarded_for(request), trusted_proxies_),
    };
    // A POST is a game sent, whose replay takes its turn with the others'.
    WorkerPool& pool = request.method() == http::verb::post ? replays_ : reads_;
    pool.post([this, api_request = std::move(api_request), done = std::move(done)] {
        Answered answered;
        try {
            const ApiResponse response = api_.handle(api_request);
            answered = {api_answer(response), response.replay_time};
        } catch (const std::exception&) {
            // The exception's text stays out of the answer, and replay_time stays zero.
            answered = {error_answer(500, "the server failed")};
        }
        // Outside the try, so that an exception from `done` itself is not taken for a failure of
        // the API and answered a second time.
        done(std::move(answered));
    });
}

// Needs the headers alone, so it can be asked before the body is read.
std::string Routes::counted_client(const HttpRequest::header_type& head,
                                   const std::string& peer) const {
    return counted_address(client_address(peer, forwarded_for(head), trusted_proxies_));
}

}  // namespace plim::server
