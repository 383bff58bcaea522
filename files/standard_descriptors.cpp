// SPDX-License-Identifier: GPL-3.0-or-later
#include "standard_descriptors.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

bool takeClosedStandardDescriptors() {
    bool taken = true;
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // open gives the lowest free number: this one, as the lower ones are open.
        const int opened = ::open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
        if (opened != fd) {
            if (opened >= 0) ::close(opened);
            taken = false;
        }
    }
    return taken;
}
