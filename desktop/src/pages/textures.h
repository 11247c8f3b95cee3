// The textures of the figures a page shows: each figure's image uploaded
// into the window's GL context and deleted with its owner. Textures are made
// and dropped on the main thread only, with the window's context current.
#pragma once

#include <utility>
#include <vector>

#include "render/raster.h"

namespace desk {

// A texture of the window's GL context, deleted with its owner. Made and
// dropped on the main thread only.
class GlTexture {
 public:
  GlTexture() = default;
  explicit GlTexture(unsigned id) : id_(id) {}
  GlTexture(GlTexture&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
  GlTexture& operator=(GlTexture&& other) noexcept;
  GlTexture(const GlTexture&) = delete;
  GlTexture& operator=(const GlTexture&) = delete;
  ~GlTexture();
  unsigned id() const { return id_; }

 private:
  unsigned id_ = 0;
};

// One shown figure: its texture (none when it has no image) and its texts.
struct ShownFigure {
  GlTexture texture;
  FigureImage figure;
};

// Uploads each figure's image as a texture of the window's GL context.
std::vector<ShownFigure> app_upload_textures(std::vector<FigureImage> figures);

}  // namespace desk
