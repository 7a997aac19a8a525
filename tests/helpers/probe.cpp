// A small program for the command tests. Its arguments are steps, done in
// order:
//   out TEXT / err TEXT       write TEXT to the output / error stream
//   outbytes N / errbytes N   write N bytes ('x') to the output / error stream
//   exit N                    end with return code N
//   signal N                  raise signal N
//   ignore N                  ignore signal N from then on
//   sleep MS                  wait
//   linger MS                 leave a child behind that keeps the streams open for MS, print "lingering PID"
//   env NAME                  print "NAME=value" or "NAME unset", a line
//   tty                       print "tty" when a controlling terminal can be opened, else "no tty"
//   session                   print "leader" when the program leads a session of its own, else "member"
//   cwd                       print the current directory, a line
//   stdin                     print the number of bytes read from the input, a line
//   args REST...              print every further argument as "length:bytes" and a line feed
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

namespace {

void writeAll(int fd, const char* data, size_t length)
{
    while (length > 0) {
        const ssize_t written = ::write(fd, data, length);
        if (written <= 0) {
            std::exit(3);
        }
        data += written;
        length -= static_cast<size_t>(written);
    }
}

void writeText(int fd, const std::string& text)
{
    writeAll(fd, text.data(), text.size());
}

void writeBytes(int fd, long count)
{
    const std::string block(4096, 'x');
    while (count > 0) {
        const long now = count < 4096 ? count : 4096;
        writeAll(fd, block.data(), static_cast<size_t>(now));
        count -= now;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string step = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : "";
        if (step == "args") {
            for (int j = i + 1; j < argc; ++j) {
                writeText(1, std::to_string(std::strlen(argv[j])) + ":" + argv[j] + "\n");
            }
            return 0;
        }
        if (step == "tty") {
            const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY);
            writeText(1, fd >= 0 ? "tty\n" : "no tty\n");
            if (fd >= 0) {
                ::close(fd);
            }
            continue;
        }
        if (step == "session") {
            writeText(1, ::getsid(0) == ::getpid() ? "leader\n" : "member\n");
            continue;
        }
        if (step == "cwd") {
            char buffer[4096];
            writeText(1, std::string(::getcwd(buffer, sizeof buffer) ? buffer : "?") + "\n");
            continue;
        }
        if (step == "stdin") {
            char buffer[4096];
            long total = 0;
            ssize_t count;
            while ((count = ::read(0, buffer, sizeof buffer)) > 0) {
                total += count;
            }
            writeText(1, std::to_string(total) + "\n");
            continue;
        }
        ++i;
        if (step == "out") {
            writeText(1, value);
        } else if (step == "err") {
            writeText(2, value);
        } else if (step == "outbytes") {
            writeBytes(1, std::atol(value));
        } else if (step == "errbytes") {
            writeBytes(2, std::atol(value));
        } else if (step == "exit") {
            return std::atoi(value);
        } else if (step == "signal") {
            std::raise(std::atoi(value));
        } else if (step == "ignore") {
            std::signal(std::atoi(value), SIG_IGN);
        } else if (step == "sleep") {
            const long ms = std::atol(value);
            timespec pause{ms / 1000, (ms % 1000) * 1000000L};
            ::nanosleep(&pause, nullptr);
        } else if (step == "linger") {
            const pid_t child = ::fork();
            if (child == 0) {
                const long ms = std::atol(value);
                timespec pause{ms / 1000, (ms % 1000) * 1000000L};
                ::nanosleep(&pause, nullptr);
                ::_exit(0);
            }
            writeText(1, "lingering " + std::to_string(child) + "\n");
        } else if (step == "env") {
            const char* setting = std::getenv(value);
            writeText(1, std::string(value) + (setting ? std::string("=") + setting : std::string(" unset")) + "\n");
        } else {
            writeText(2, "probe: unknown step " + step + "\n");
            return 2;
        }
    }
    return 0;
}
