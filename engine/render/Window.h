#pragma once
// The game's SDL2 window with an OpenGL 3.3 core context, or an OpenGL ES 3.0 one when asked
// (functions through libepoxy):
// resizable, high-DPI aware (the drawable size may exceed the window size), vsync when the
// driver allows it. Owned by the windowed run's set-up for the whole run; the renderer draws
// into it and presents once per frame. It watches SDL's event stream for the close request,
// whoever drains the queue (the SDL input backend does).

#include <SDL.h>

#include <string>

#include "engine/core/Math.h"

namespace engine::render {

struct WindowSettings {
  int Width = 1280;
  int Height = 720;
  bool Fullscreen = false;
  std::string Title = "Morrowhilldon";
  // An OpenGL ES 3.0 context (as on phones) instead of desktop OpenGL 3.3 core; the renderer
  // draws the same with either.
  bool OpenGlEs = false;
};

class Window {
 public:
  // Whether a window can be opened: a display is named (DISPLAY or WAYLAND_DISPLAY) and SDL's
  // video starts. Otherwise `why` says what is missing and SDL video is shut again.
  static bool DisplayAvailable(std::string& why);

  // Throws std::runtime_error with SDL's message when the window or the context fails.
  explicit Window(const WindowSettings& settings);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* Handle() const { return _window; }
  Vector2 DrawableSize() const;
  Vector2 WindowSize() const;
  bool Minimized() const;
  bool VsyncEnabled() const { return _vsync; }
  bool CloseRequested() const { return _closeRequested; }
  void Present() { SDL_GL_SwapWindow(_window); }
  // Full screen at the desktop's resolution, or back to the window; false when SDL refuses.
  bool SetFullscreen(bool fullscreen);
  bool Fullscreen() const;

 private:
  static int WatchEvents(void* self, SDL_Event* event);

  SDL_Window* _window = nullptr;
  SDL_GLContext _context = nullptr;
  bool _vsync = false;
  bool _closeRequested = false;
};

}  // namespace engine::render
