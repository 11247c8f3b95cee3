// The textures of shown figures (see textures.h).
#include "pages/textures.h"

#include <SDL_opengl.h>

namespace desk {
namespace {

// Turns figure images into GL textures and ties each one's lifetime to a move-only GlTexture, in
// which id 0 means no texture.
GlTexture upload_image(const FigureRaster& image) {
  GLuint id = 0;
  glGenTextures(1, &id);
  if (id == 0) return {};
  glBindTexture(GL_TEXTURE_2D, id);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Rows are read as tightly packed, with no padding between them.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(image.width), static_cast<GLsizei>(image.height), 0,
               GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
  return GlTexture(id);
}

}  // namespace

GlTexture& GlTexture::operator=(GlTexture&& other) noexcept {
  if (this != &other) {
    // With 3 held here and 7 in `other`, this ends with 7, `other` with 0, and the temporary
    // deletes 3.
    GlTexture dropped(std::exchange(id_, std::exchange(other.id_, 0)));
  }
  return *this;
}

GlTexture::~GlTexture() {
  if (id_ == 0) return;
  const GLuint id = id_;
  glDeleteTextures(1, &id);
}

std::vector<ShownFigure> app_upload_textures(std::vector<FigureImage> figures) {
  std::vector<ShownFigure> shown;
  shown.reserve(figures.size());
  for (FigureImage& figure : figures) {
    // The pixels are read before the figure is moved; one without an image keeps its texts and
    // gets id 0.
    GlTexture texture = figure.image ? upload_image(*figure.image) : GlTexture();
    shown.push_back({std::move(texture), std::move(figure)});
  }
  return shown;
}

}  // namespace desk
