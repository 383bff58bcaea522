# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced: how the sanitizer build's programs report, for tests and fuzzers alike.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Leak checks stay on; only the system libraries' known leaks are listed.
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
unset root
