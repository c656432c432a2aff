// Zandrel Tessaly - GPL-3.0-or-later
#include "router/rasteriser.h"

#include <ghostscript/gdevdsp.h>
#include <ghostscript/ierrors.h>
#include <ghostscript/iapi.h>

#include <mutex>
#include <vector>

namespace router {
namespace {

// What one run of Ghostscript hands the display device's callbacks.
struct Run {
  const Rasteriser::PageSink* sink = nullptr;
  bool colour = false;
  int width = 0, height = 0, raster = 0;
  // Borrowed from the display device: Size stores the pointer, Page reads through it, and nothing
  // here frees it.
  unsigned char* image = nullptr;
  // Lets Render tell a stop asked for by the sink from a failure in Ghostscript, since both end
  // the run with an error code.
  bool stopped = false;
  std::string messages;  // what Ghostscript wrote, for the error
};

int Open(void*, void*) { return 0; }
int PreClose(void*, void*) { return 0; }
int Close(void*, void*) { return 0; }
int PreSize(void*, void*, int, int, int, unsigned int) { return 0; }

// Keeps the geometry and buffer for Page, whose own arguments carry neither.
int Size(void* handle, void*, int width, int height, int raster, unsigned int, unsigned char* image) {
  auto* run = static_cast<Run*>(handle);
  run->width = width;
  run->height = height;
  run->raster = raster;
  run->image = image;
  return 0;
}

int Sync(void*, void*) { return 0; }

int Page(void* handle, void*, int, int) {
  auto* run = static_cast<Run*>(handle);
  // Without an image from Size there is nothing to deliver; returning 0 lets the job carry on.
  if (!run->image || run->width <= 0 || run->height <= 0) return 0;
  RenderedPage page;
  page.width = run->width;
  page.height = run->height;
  page.bitsPerPixel = run->colour ? 24 : 1;
  page.rows = run->image;
  // Bytes from one row to the next, padding included: a bilevel row of 2550 pixels needs 319 bytes
  // and is aligned to 320.
  page.stride = static_cast<std::size_t>(run->raster);
  if (!(*run->sink)(page)) {
    run->stopped = true;
    return -1;  // ends the run
  }
  return 0;
}

int Update(void*, void*, int, int, int, int) { return 0; }

display_callback MakeCallbacks() {
  // Zeroed first, so the optional callbacks not set below stay null and Ghostscript allocates the
  // image memory itself.
  display_callback cb{};
  cb.size = sizeof(display_callback);
  cb.version_major = DISPLAY_VERSION_MAJOR;
  cb.version_minor = DISPLAY_VERSION_MINOR;
  cb.display_open = Open;
  cb.display_preclose = PreClose;
  cb.display_close = Close;
  cb.display_presize = PreSize;
  cb.display_size = Size;
  cb.display_sync = Sync;
  cb.display_page = Page;
  cb.display_update = Update;
  return cb;
}

display_callback gCallbacks = MakeCallbacks();

// The display device asks here for its callbacks. The handle is the Run that Render registered,
// and passing it on as caller_handle is what brings it back to Size and Page.
int Callout(void*, void* handle, const char* device, int id, int size, void* data) {
  if (!device || std::string(device) != "display" || id != DISPLAY_CALLOUT_GET_CALLBACK ||
      size < static_cast<int>(sizeof(gs_display_get_callback_t))) {
    return -1;  // not ours to answer
  }
  auto* get = static_cast<gs_display_get_callback_t*>(data);
  get->callback = &gCallbacks;
  get->caller_handle = handle;
  return 0;
}

// Claims the whole text as written, so Ghostscript sees no output error.
int Discard(void*, const char*, int len) { return len; }

int KeepMessage(void* handle, const char* text, int len) {
  auto* run = static_cast<Run*>(handle);
  // The limit is tested before appending, so the last piece kept may carry the text past 4096
  // bytes; later pieces are dropped but still reported as written.
  if (run->messages.size() < 4096) run->messages.append(text, static_cast<std::size_t>(len));
  return len;
}

// Zero means end of input, so a job reading standard input does not wait.
int NoInput(void*, char*, int) { return 0; }

}  // namespace

bool Rasteriser::Render(const std::string& path, int dpi, bool colour, const PageSink& sink,
                        std::string* error) {
  // One instance of the library at a time in a process.
  static std::mutex library;
  // Held until Render returns, sink calls included, so a sink must not call Render itself.
  std::lock_guard<std::mutex> lock(library);
  Run run;
  run.sink = &sink;
  run.colour = colour;
  void* gs = nullptr;
  if (gsapi_new_instance(&gs, &run) < 0) {
    if (error) *error = "Ghostscript could not start";
    return false;
  }
  gsapi_set_stdio_with_handle(gs, NoInput, Discard, KeepMessage, &run);
  // Has to come before gsapi_init_with_args, during which the display device opens and asks for
  // its callbacks.
  gsapi_register_callout(gs, Callout, &run);
  gsapi_set_arg_encoding(gs, GS_ARG_ENCODING_UTF8);
  auto bits = [](auto... flags) { return (0u | ... | static_cast<unsigned int>(flags)); };
  // Both formats must agree with what Page reports: three components of 8 bits make 24, in
  // little-endian order blue, green, red; the other has one bit per pixel.
  const unsigned int format =
      colour ? bits(DISPLAY_COLORS_RGB, DISPLAY_ALPHA_NONE, DISPLAY_DEPTH_8, DISPLAY_LITTLEENDIAN,
                    DISPLAY_TOPFIRST, DISPLAY_ROW_ALIGN_8)
             : bits(DISPLAY_COLORS_NATIVE, DISPLAY_ALPHA_NONE, DISPLAY_DEPTH_1, DISPLAY_BIGENDIAN,
                    DISPLAY_TOPFIRST, DISPLAY_ROW_ALIGN_8);
  const std::string formatArg = "-dDisplayFormat=" + std::to_string(format);
  const std::string resolution = "-r" + std::to_string(dpi);
  std::vector<std::string> args = {"gs",         "-q",          "-dSAFER",    "-dBATCH",
                                   "-dNOPAUSE",  "-dNOPROMPT",  "-dQUIET",    "-sDEVICE=display",
                                   formatArg,    resolution,    "-dTextAlphaBits=1",
                                   "-dGraphicsAlphaBits=1",     "-f",         path};
  std::vector<char*> argv;
  // These pointers lead into the strings of args, which must not change until the run is over.
  for (std::string& a : args) argv.push_back(a.data());
  // Runs the whole job; Page calls the sink from inside this call.
  int code = gsapi_init_with_args(gs, static_cast<int>(argv.size()), argv.data());
  const int exitCode = gsapi_exit(gs);
  // Quit is a negative code but a normal end, so it must not count as a failure below.
  if (code == gs_error_Quit) code = 0;
  gsapi_deregister_callout(gs, Callout, &run);
  gsapi_delete_instance(gs);
  if (code < 0 || exitCode < 0) {
    if (error) {
      *error = run.stopped ? "rendering was stopped"
                           : "Ghostscript could not render the job (" + std::to_string(code) + ")";
      if (!run.messages.empty()) *error += ": " + run.messages.substr(0, 300);
    }
    return false;
  }
  return true;
}

}  // namespace router
