// The lock over cairo's scaled fonts (see font_lock.h).
#include "render/font_lock.h"

namespace desk {

std::mutex& cairo_font_lock() {
  static std::mutex lock;
  return lock;
}

}  // namespace desk
