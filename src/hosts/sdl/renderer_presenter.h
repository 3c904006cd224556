#pragma once
// The picture drawn by SDL's renderer on a graphics processor: the areas of the screen that
// changed written to a texture, which is drawn whole into the window at each present; sharp at a
// whole factor, else enlarged to the next whole factor and smoothed down from there; smaller
// than the screen, smoothed by the processor into a texture of the picture's size, again only
// where the screen changed.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "hosts/picture/picture_scaler.h"
#include "hosts/picture/picture_smoother.h"
#include "hosts/sdl/presenter.h"

namespace plim::sdl {

class RendererPresenter final : public Presenter {
  public:
    // Takes `renderer`, made for the window; nothing, with the reason in `error`, when its
    // texture cannot be made.
    static std::unique_ptr<RendererPresenter> make(SDL_Renderer* renderer, std::string& error);
    ~RendererPresenter() override;
    RendererPresenter(const RendererPresenter&) = delete;
    RendererPresenter& operator=(const RendererPresenter&) = delete;

    picture::Size output_size() override;
    bool show(const picture::ShownScreen& screen, const picture::ScreenChange& change,
              const picture::PictureLayout& layout, bool everything) override;
    void recreate() override;

  private:
    explicit RendererPresenter(SDL_Renderer* renderer);
    void destroy_textures();
    // Writes `area` of the picture to the screen's texture.
    void write(const picture::ShownScreen& screen, const picture::Texels& texels,
               picture::Rect area);
    SDL_Texture* sharp_texture(int factor);
    // The screen smoothed down to the picture's size, below 640 x 480, in a texture of that
    // size; the pixels that show `areas` of the screen smoothed again.
    SDL_Texture* small_texture(const picture::ShownScreen& screen,
                               std::span<const picture::Rect> areas,
                               const picture::PictureLayout& layout);
    void drop_small_texture();

    SDL_Renderer* renderer_;
    SDL_PixelFormat* texel_format_;
    SDL_Texture* screen_ = nullptr;
    SDL_Texture* sharp_ = nullptr;  // the screen at a whole factor, smoothed down from there
    int sharp_factor_ = 0;
    SDL_Texture* small_ = nullptr;
    std::optional<picture::PictureSmoother> smoother_;  // for the small texture's size
    std::vector<std::uint32_t> smoothed_;  // an area smoothed, before it goes to the texture
};

}  // namespace plim::sdl
