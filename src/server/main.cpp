// plim-server: the score server of the day's boards, which replays every game it is sent.

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/data_directory.h"
#include "app/exit_codes.h"
#include "server/api.h"
#include "server/game_store.h"
#include "server/http_service.h"
#include "server/picture_disk.h"
#include "server/rate_limit.h"
#include "server/server_clock.h"
#include "server/server_options.h"
#include "server/site_files.h"

namespace {

using plim::app::kUsageExit;
constexpr int kFailureExit = 1;

// The two home entries are left empty, so the choice rests on the option and on where the
// executable lies, not on the user's environment. With the error code, a failed read_symlink gives
// an empty path instead of throwing.
std::filesystem::path data_directory(const plim::server::ServerOptions& options) {
    std::error_code no_executable;
    return plim::app::choose_data_directory(plim::app::data_directory_candidates({
        .given = options.data_dir,
        .xdg_data_home = std::nullopt,
        .home = std::nullopt,
        .executable = std::filesystem::read_symlink("/proc/self/exe", no_executable),
    }));
}

// Each connection is a file descriptor: as many as the system lets this process have.
void raise_open_file_limit() {
    rlimit limit{};
    // A process may raise its soft limit up to the hard one without privileges. If either call
    // fails, the server goes on with the limit it had.
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

}  // namespace

int main(int argc, char** argv) {
    using namespace plim::server;
    const auto parsed = parse_server_options(std::vector<std::string>(argv + 1, argv + argc));
    if (const auto* error = std::get_if<ServerUsageError>(&parsed)) {
        std::cerr << "plim-server: " << error->message << "\nTry 'plim-server --help'.\n";
        return kUsageExit;
    }
    const auto& options = std::get<ServerOptions>(parsed);
    if (options.help) {
        std::cout << server_usage_text();
        return 0;
    }
    // SIGINT and SIGTERM are waited for by a thread of their own; every other thread starts with
    // them blocked.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    // Must come before any thread is started, since a thread inherits the mask of its creator. One
    // left unblocked could be given the signal, whose default action ends the process without a
    // clean stop.
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

    raise_open_file_limit();
    const auto pictures = load_pictures(data_directory(options));
    if (!pictures) {
        std::cerr << "plim-server: the game's pictures are missing; give --data-dir\n";
        return kFailureExit;
    }
    std::unique_ptr<GameStore> store;
    std::unique_ptr<SiteFiles> site;
    // Both are opened before the socket is bound, so a bad site or database ends the program
    // before any client can connect.
    try {
        site = std::make_unique<SiteFiles>(options.site);
        store = open_store(options.database);
    } catch (const StoreError& error) {
        std::cerr << "plim-server: " << error.what() << "\n";
        return kFailureExit;
    } catch (const std::filesystem::filesystem_error&) {
        std::cerr << "plim-server: cannot read the site " << options.site.string() << "\n";
        return kFailureExit;
    }
    RateLimit limit(options.max_per_minute);
    // The API and the service hold references to what is declared above them. Locals are destroyed
    // in reverse order, so the service goes first; keep this order when adding one.
    const Api api(*store, pictures, limit, std::cerr, server_clock(options.today));
    HttpService service(api, *site, options.trusted_proxies, std::cerr);
    const int port = service.bind(options.host, options.port);
    if (port < 0) {
        std::cerr << "plim-server: cannot listen on " << listen_text(options.host, options.port)
                  << "\n";
        return kFailureExit;
    }
    // Prints the port bind returned, not the option: with port 0 they differ. endl flushes, so a
    // program reading the output through a pipe sees the line at once.
    std::cout << "plim-server: listening on " << listen_text(options.host, port) << std::endl;
    // A signal that came during startup is still pending and is taken here. If stop() happens
    // before run(), the io_context is already stopped and run() returns at once, so the request to
    // end is not lost.
    std::thread stopper([&service, stop_signals] {
        int signal = 0;
        sigwait(&stop_signals, &signal);
        service.stop();
    });
    // The main thread serves connections here too, and returns only when the service has ended.
    const bool served = service.run();
    if (stopper.joinable()) {
        // The service ended without a signal: send one to let the waiting thread go.
        pthread_kill(stopper.native_handle(), SIGTERM);
        // A thread still joinable when destroyed would terminate the process. If the stopper
        // already had its signal, the extra SIGTERM stays blocked and does nothing.
        stopper.join();
    }
    // A stop by signal counts as success; failure means that run() could not serve.
    return served ? 0 : kFailureExit;
}
