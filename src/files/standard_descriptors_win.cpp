// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <io.h>

#include "files/standard_descriptors.h"

namespace veltrano {

void OpenClosedStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (_get_osfhandle(fd) != -1)
            continue;
        // NUL is opened; when the descriptor it gets is not fd, it is copied onto fd and then
        // closed, so that only fd stays open on it.
        const int opened = _open("NUL", _O_RDWR | _O_BINARY);
        if (opened >= 0 && opened != fd) {
            _dup2(opened, fd);
            _close(opened);
        }
    }
}

}  // namespace veltrano
