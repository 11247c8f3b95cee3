// The one lock under which the program makes, uses and releases cairo's
// scaled fonts.
//
// Cairo shares one scaled font between every context that sets the same
// face, size, transform and options, whatever the thread, and keeps the one
// most recently asked for alive with a reference of its own, which the next
// thread to ask for any other scaled font drops. Cairo 1.16 (Debian 12)
// drops a reference and asserts that the font's glyph cache is not frozen
// before it takes its font map's lock: when that was the last reference,
// another thread can meanwhile find the font in the map, take it back and
// freeze its cache to draw a glyph, and the assertion aborts the process.
// Under load the self-test's workers met that window. Faces of each
// thread's own would not keep it away, since the map's own reference is
// dropped by whichever thread asks next.
//
// So every step that can make, take back or release a scaled font runs
// under this lock: setting a face and drawing the glyphs' outlines, the
// restore that drops the scaled font again (no context keeps one outside
// the lock), and the whole of librsvg's drawing, which makes Pango's fonts.
// Filling the outlines, and everything else cairo draws, stays parallel.
#pragma once

#include <mutex>

namespace desk {

std::mutex& cairo_font_lock();

}  // namespace desk
