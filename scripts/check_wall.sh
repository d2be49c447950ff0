#!/usr/bin/env bash
# Checks the wall around the platform layer: outside src/Files/Platform/, no
# file under src/ or tools/ includes SDL or a system header, calls the
# system directly, or reads the clock or sleeps other than through the
# platform (a stepped headless clock must see every wait). In the runner
# (src/), the standard library's own ways to files, the environment and the
# wall clock go through the platform as well; the tool in tools/ sits on the
# top floor and may use those directly.
# Usage: scripts/check_wall.sh [ROOT]   exits 1 with the list of breaches.
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root"

# Headers only the platform layer may include.
headers='SDL[^>"]*|unistd\.h|fcntl\.h|sys/[^>"]+|dirent\.h|pthread\.h|dlfcn\.h|signal\.h|csignal|strings\.h'
headers+='|netinet/[^>"]+|arpa/[^>"]+|netdb\.h|poll\.h|termios\.h|spawn\.h|sched\.h|semaphore\.h|pwd\.h|grp\.h'
headers+='|libgen\.h|glob\.h|fnmatch\.h|wordexp\.h|ftw\.h|utime\.h|syslog\.h|execinfo\.h|ucontext\.h|link\.h'
headers+='|mqueue\.h|ifaddrs\.h|linux/[^>"]+|asm/[^>"]+|X11/[^>"]+|wayland[^>"]*|ft2build\.h|freetype/[^>"]+'
headers+='|fontconfig/[^>"]+|ffi\.h|alsa/[^>"]+|pulse/[^>"]+|libav[a-z]+/[^>"]+|libswscale/[^>"]+'
include_re="^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($headers)[>\"]"

# System calls, and the standard clocks and sleeps that belong to the
# platform's clock. A call is the name not preceded by '.', '->', '::' or a
# name character (so members and std:: functions of the same name pass).
# Short common names (open, read, stat, ...) count only when written as
# global calls (::read), since games and our own code use them for other things.
calls='getcwd|chdir|fchdir|fsync|fdatasync|opendir|fdopendir|readdir|closedir|scandir|mkdir|mkdirat|rmdir'
calls+='|mkdtemp|mkstemp|mkstemps|unlink|unlinkat|symlink|readlink|lstat|fstat|faccessat|chmod|chown|umask'
calls+='|openat|pread|pwrite|lseek|dup2|ftruncate|mmap|munmap'
calls+='|getpid|getppid|getuid|geteuid|fork|vfork|execv|execvp|execve|execl|execlp|posix_spawn|posix_spawnp'
calls+='|waitpid|popen|pclose|sigaction|sigemptyset|dlopen|dlsym|dlclose|isatty|ioctl'
calls+='|usleep|nanosleep|clock_gettime|clock_nanosleep|gettimeofday|localtime_r|gmtime_r|sysconf|getrlimit|setrlimit'
calls+='|pthread_[a-z_]+'
short='open|close|read|write|stat|access|signal|kill|sync|dup|pipe|creat|truncate|socket'
call_re="(^|[^A-Za-z0-9_.>:])($calls)[[:space:]]*\\(|(^|[^A-Za-z0-9_])::($short)[[:space:]]*\\("
clock_re='std::this_thread::sleep_(for|until)|this_thread::sleep_|steady_clock|high_resolution_clock|"/proc/'

# For src/ only: std::filesystem and file streams, C file opens, the
# environment, and the wall clock.
std_file_re='std::(experimental::)?filesystem|<(experimental/)?filesystem>|(^|[^A-Za-z0-9_])[io]?fstream([^A-Za-z0-9_]|$)'
fopen_re='(^|[^A-Za-z0-9_.>])(fopen|freopen|fdopen|tmpfile|tmpnam)[[:space:]]*\('
env_re='(^|[^A-Za-z0-9_.>])(getenv|secure_getenv|setenv|unsetenv|putenv)[[:space:]]*\('
wall_re='system_clock|(^|[^A-Za-z0-9_.>])time[[:space:]]*\('

breaches=$(
  find src tools -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.inc' -o -name '*.c' \) \
    -not -path 'src/Files/Platform/*' -print0 | sort -z |
    xargs -0 awk -v inc="$include_re" -v call="$call_re" -v clk="$clock_re" \
      -v stdfile="$std_file_re" -v fopen="$fopen_re" -v env="$env_re" -v wall="$wall_re" '
      FNR == 1 { in_comment = 0; runner = FILENAME ~ /^src\// }
      {
        line = $0
        # Drop comments so that prose about the system does not count.
        if (in_comment) { if (sub(/.*\*\//, "", line)) in_comment = 0; else next }
        gsub(/\/\*.*\*\//, "", line)
        if (sub(/\/\*.*/, "", line)) in_comment = 1
        sub(/\/\/.*/, "", line)
        if (line ~ inc) { print FILENAME ":" FNR ": includes a system header: " $0; next }
        code = line
        gsub(/"([^"\\]|\\.)*"/, "\"\"", code)
        if (line ~ clk) { print FILENAME ":" FNR ": clock or sleep outside the platform: " $0; next }
        if (runner) {
          if (code ~ stdfile) { print FILENAME ":" FNR ": standard file access outside the platform: " $0; next }
          if (code ~ fopen) { print FILENAME ":" FNR ": file opened outside the platform: " $0; next }
          if (code ~ env) { print FILENAME ":" FNR ": environment outside the platform: " $0; next }
          if (code ~ wall) { print FILENAME ":" FNR ": wall clock outside the platform: " $0; next }
        }
        if (match(code, call)) print FILENAME ":" FNR ": system call: " $0
      }'
) || true

if [ -n "$breaches" ]; then
  echo "check_wall: system access outside src/Files/Platform/ (use the platform layer instead):" >&2
  echo "$breaches" | sed 's/^/  /' >&2
  exit 1
fi
echo "check_wall: ok"
