// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The wait cursor, shown while a large text goes into the editor.
#include <QApplication>
#include <cstddef>

namespace veltrano {

// From this size on, a text takes a tenth of a second or more to go into the
// editor (15 to 20 ms a megabyte where the benchmarks run), half a second on
// a machine a few times slower: the window shows that it is working.
inline bool IsLargeText(std::size_t bytes) { return bytes >= (std::size_t(8) << 20); }

// The wait cursor for as long as it lives, when on.
class WaitCursor {
public:
    explicit WaitCursor(bool on) : FOn(on) {
        if (FOn)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~WaitCursor() {
        if (FOn)
            QApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool FOn;
};

}  // namespace veltrano
