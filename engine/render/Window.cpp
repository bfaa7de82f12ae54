/*
 * Opens an SDL window with an OpenGL context and answers questions about its size and state. The
 * constructor's order matters: video, context attributes, window, context, swap interval, then the
 * event watch that records close requests; the destructor starts by removing that watch.
 */
#include "engine/render/Window.h"

#include <epoxy/gl.h>

#include <cstdlib>
#include <stdexcept>

#include "engine/base/Log.h"

namespace engine::render {
namespace {

// A variable that is set but empty counts as no display.
bool NamedDisplay() {
#ifdef __EMSCRIPTEN__
  return true;  // the page's canvas
#endif
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

}  // namespace

bool Window::DisplayAvailable(std::string& why) {
  if (!NamedDisplay()) {
    why = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    why = std::string("the display cannot be opened: ") + SDL_GetError();
    return false;
  }
  return true;
}

Window::Window(const WindowSettings& settings) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw std::runtime_error(std::string("SDL video: ") + SDL_GetError());
  // SDL reads these attributes when it creates the window and the context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, settings.OpenGlEs ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, settings.OpenGlEs ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.Fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  _window = SDL_CreateWindow(settings.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.Width, settings.Height, flags);
  if (_window == nullptr) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
  _context = SDL_GL_CreateContext(_window);
  if (_context == nullptr) {
    // The message is copied first because destroying the window may replace SDL's error text. The
    // window is destroyed by hand since the destructor does not run for a throwing constructor.
    const std::string error = SDL_GetError();
    SDL_DestroyWindow(_window);
    throw std::runtime_error(std::string(settings.OpenGlEs ? "cannot create an OpenGL ES 3.0 context: "
                                                           : "cannot create an OpenGL 3.3 core context: ") +
                             error);
  }
  SDL_GL_MakeCurrent(_window, _context);
  // The swap interval belongs to the current context, so this follows MakeCurrent. A driver that
  // refuses only leaves _vsync false.
  _vsync = SDL_GL_SetSwapInterval(1) == 0;
  // SDL keeps this pointer until the destructor removes the watch with the same function and
  // pointer pair, so the object must stay at its address.
  SDL_AddEventWatch(&Window::WatchEvents, this);
  Log::Info("window {}x{}, OpenGL {} ({}), vsync {}", settings.Width, settings.Height,
            reinterpret_cast<const char*>(glGetString(GL_VERSION)), reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
            _vsync ? "on" : "off");
}

Window::~Window() {
  // Goes first, so that events raised during the teardown no longer reach this object.
  SDL_DelEventWatch(&Window::WatchEvents, this);
  SDL_GL_DeleteContext(_context);
  SDL_DestroyWindow(_window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // The last user of SDL shuts it down fully, so nothing of it outlives the run.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

// SDL calls this as events are added to its queue, so the flag does not depend on who polls them.
// Once set, the flag stays set.
int Window::WatchEvents(void* self, SDL_Event* event) {
  auto* window = static_cast<Window*>(self);
  if (event->type == SDL_QUIT) window->_closeRequested = true;
  // The window ID is compared so that closing another SDL window does not count as a request here.
  if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_CLOSE &&
      event->window.windowID == SDL_GetWindowID(window->_window)) {
    window->_closeRequested = true;
  }
  // SDL ignores the result of an event watch.
  return 1;
}

Vector2 Window::DrawableSize() const {
  int width = 0;
  int height = 0;
  // Counts pixels, where WindowSize counts screen units: on a display scaled by two, a window 1280
  // wide may be 2560 here.
  SDL_GL_GetDrawableSize(_window, &width, &height);
  return Vector2(static_cast<float>(width), static_cast<float>(height));
}

Vector2 Window::WindowSize() const {
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(_window, &width, &height);
  return Vector2(static_cast<float>(width), static_cast<float>(height));
}

// A hidden window counts as minimized as well.
bool Window::Minimized() const { return (SDL_GetWindowFlags(_window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0; }

}  // namespace engine::render

namespace engine::render {

bool Window::SetFullscreen(bool fullscreen) {
  if (SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning("full screen could not be {}: {}", fullscreen ? "entered" : "left", SDL_GetError());
    return false;
  }
  return true;
}

// The desktop full-screen flag contains this bit, so the test holds for the mode SetFullscreen
// enters.
bool Window::Fullscreen() const { return (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN) != 0; }

}  // namespace engine::render
