// Starts a program on the X display and reports how long it took to show a
// painted top-level window, and its peak resident memory at that moment.
//
// Usage: first_paint [--settle MS] [--timeout MS] PROGRAM [ARGUMENTS...]
// Prints one JSON object: mapped_ms, first_damage_ms and painted_ms, counted
// from just before the program is started; damage_events; and, once painted,
// cpu_ms (the CPU time of its threads) and peak_kib (VmHWM).
//
// "Painted" is the last drawing into the window before it stays unchanged for
// the settle time. The first drawing alone is not enough: a server paints a
// window's background colour on map before the program has drawn anything
// (toolkits that leave the background to the program, as Qt does, skip that),
// and some programs draw in several passes. The settle time must stay shorter
// than a text cursor's blink (500 ms) so that the blink does not count.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    int settleMs = 200;
    int timeoutMs = 20000;
    char** command = nullptr;
};

[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "first_paint: %s\n", message.c_str());
    std::exit(1);
}

Options ParseOptions(int argc, char** argv) {
    Options options;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if ((arg == "--settle" || arg == "--timeout") && i + 1 < argc) {
            (arg == "--settle" ? options.settleMs : options.timeoutMs) = std::atoi(argv[++i]);
        } else if (arg == "--") {
            ++i;
            break;
        } else {
            break;
        }
    }
    if (i >= argc) {
        Fail("usage: first_paint [--settle MS] [--timeout MS] PROGRAM [ARGUMENTS...]");
    }
    options.command = argv + i;
    return options;
}

double MillisecondsSince(Clock::time_point start, Clock::time_point then) {
    return std::chrono::duration<double, std::milli>(then - start).count();
}

// Peak resident set size in KiB, from the kernel's high-water mark.
long PeakKib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return -1;
}

// CPU time the program's live threads have used, in ms: less disturbed than
// the wall-clock time by other work on a busy machine.
double CpuMs(pid_t pid) {
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code error;
    double nanoseconds = 0;
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        double onCpu = 0;
        if (schedstat >> onCpu) {
            nanoseconds += onCpu;
        }
    }
    return nanoseconds / 1e6;
}

struct Measurement {
    std::optional<Clock::time_point> mapped;
    std::optional<Clock::time_point> firstDamage;
    std::optional<Clock::time_point> lastDamage;
    int damageEvents = 0;
};

class Display {
  public:
    Display() {
        connection_ = xcb_connect(nullptr, &screenNumber_);
        if (xcb_connection_has_error(connection_) != 0) {
            Fail("cannot connect to the X display; is DISPLAY set?");
        }
        const xcb_query_extension_reply_t* damage =
            xcb_get_extension_data(connection_, &xcb_damage_id);
        if (damage == nullptr || damage->present == 0) {
            Fail("the X server lacks the DAMAGE extension");
        }
        damageEventBase_ = damage->first_event;
        // The server refuses Damage requests from a client that has not asked for a version.
        std::free(xcb_damage_query_version_reply(
            connection_, xcb_damage_query_version(connection_, 1, 1), nullptr));

        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
        for (int i = 0; i < screenNumber_; ++i) {
            xcb_screen_next(&screens);
        }
        root_ = screens.data->root;
        // Every top-level window is a child of the root as long as no window
        // manager reparents it, so the root sees them created and mapped.
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        const xcb_void_cookie_t selected =
            xcb_change_window_attributes_checked(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        if (xcb_generic_error_t* error = xcb_request_check(connection_, selected)) {
            std::free(error);
            Fail("cannot watch the root window");
        }
    }
    ~Display() { xcb_disconnect(connection_); }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    int Fd() const { return xcb_get_file_descriptor(connection_); }

    // Handles every event already received; returns false once the connection broke.
    bool Drain(Measurement& measurement) {
        while (xcb_generic_event_t* raw = xcb_poll_for_event(connection_)) {
            const auto event =
                std::unique_ptr<xcb_generic_event_t, decltype(&std::free)>(raw, &std::free);
            Handle(*event, Clock::now(), measurement);
        }
        xcb_flush(connection_);
        return xcb_connection_has_error(connection_) == 0;
    }

  private:
    void Handle(const xcb_generic_event_t& event, Clock::time_point now, Measurement& measurement) {
        const uint8_t type = event.response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            // Watched from its creation, before it can be drawn into, so no
            // drawing is missed however quickly it follows the map.
            const auto& created = reinterpret_cast<const xcb_create_notify_event_t&>(event);
            if (created.parent == root_ && created.override_redirect == 0) {
                xcb_damage_create(connection_, xcb_generate_id(connection_), created.window,
                                  XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
            }
        } else if (type == XCB_MAP_NOTIFY) {
            const auto& mapped = reinterpret_cast<const xcb_map_notify_event_t&>(event);
            if (mapped.event == root_ && mapped.override_redirect == 0 && !window_) {
                window_ = mapped.window;
                measurement.mapped = now;
            }
        } else if (type == damageEventBase_ + XCB_DAMAGE_NOTIFY) {
            const auto& damage = reinterpret_cast<const xcb_damage_notify_event_t&>(event);
            if (window_ && damage.drawable == *window_) {
                if (!measurement.firstDamage) {
                    measurement.firstDamage = now;
                }
                measurement.lastDamage = now;
                ++measurement.damageEvents;
            }
        }
    }

    xcb_connection_t* connection_ = nullptr;
    int screenNumber_ = 0;
    uint8_t damageEventBase_ = 0;
    xcb_window_t root_ = 0;
    std::optional<xcb_window_t> window_;
};

void Stop(pid_t pid) {
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
}

} // namespace

int main(int argc, char** argv) {
    const Options options = ParseOptions(argc, argv);
    Display display;

    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    if (const int error =
            posix_spawnp(&pid, options.command[0], nullptr, nullptr, options.command, environ);
        error != 0) {
        Fail(std::string("cannot start ") + options.command[0] + ": " + std::strerror(error));
    }
    // Through syscall(): glibc 2.41's <sys/pidfd.h> declares pidfd_open without C linkage.
    const int exited = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (exited < 0) {
        Stop(pid);
        Fail(std::string("pidfd_open: ") + std::strerror(errno));
    }

    Measurement measurement;
    const Clock::time_point deadline = start + std::chrono::milliseconds(options.timeoutMs);
    const auto settle = std::chrono::milliseconds(options.settleMs);
    for (;;) {
        if (!display.Drain(measurement)) {
            Stop(pid);
            Fail("lost the X connection");
        }
        const Clock::time_point now = Clock::now();
        if (measurement.lastDamage && now - *measurement.lastDamage >= settle) {
            break;
        }
        if (now >= deadline) {
            Stop(pid);
            Fail("no painted window within the timeout");
        }
        const Clock::time_point wakeUp = measurement.lastDamage
                                             ? std::min(deadline, *measurement.lastDamage + settle)
                                             : deadline;
        const auto waitMs = std::chrono::ceil<std::chrono::milliseconds>(wakeUp - now).count();
        pollfd fds[] = {{display.Fd(), POLLIN, 0}, {exited, POLLIN, 0}};
        if (poll(fds, 2, static_cast<int>(waitMs)) < 0 && errno != EINTR) {
            Stop(pid);
            Fail(std::string("poll: ") + std::strerror(errno));
        }
        if ((fds[1].revents & POLLIN) != 0) {
            Stop(pid);
            Fail(std::string(options.command[0]) + " exited before its window was painted");
        }
    }

    const long peakKib = PeakKib(pid);
    const double cpuMs = CpuMs(pid);
    Stop(pid);
    close(exited);
    std::printf("{\"mapped_ms\": %.3f, \"first_damage_ms\": %.3f, \"painted_ms\": %.3f, "
                "\"damage_events\": %d, \"peak_kib\": %ld, \"cpu_ms\": %.3f}\n",
                MillisecondsSince(start, *measurement.mapped),
                MillisecondsSince(start, *measurement.firstDamage),
                MillisecondsSince(start, *measurement.lastDamage), measurement.damageEvents,
                peakKib, cpuMs);
    return 0;
}
