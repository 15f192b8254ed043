#include "platform/audiomodule/playbackcheck.h"

#include <dlfcn.h>

namespace {

// The elements the toolkit's GStreamer back end builds every player and its
// audio output from. It checks few of them before using them: a player made
// without the plugins that provide them dies in its constructor. The decoders
// of a file's own format are not among them: a file nothing can decode is an
// error the player reports.
const char *const kPlayerElements[] = {
    "uridecodebin",  "input-selector", "queue",         "tee",    "fakesink",     "identity",
    "audioconvert",  "audioresample",  "volume",        "autoaudiosink",
    "videoconvert",  "videoscale",
};

bool askRegistry()
{
    // The back end loads the same library when it makes its first player; it
    // is opened here by name, so the program needs no link to it, and it stays
    // loaded for the back end. Without it the back end cannot load either.
    void *gst = dlopen("libgstreamer-1.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!gst)
        return false;
    using InitCheck = int (*)(int *argc, char ***argv, void **error);
    using FactoryFind = void *(*)(const char *name);
    using ObjectUnref = void (*)(void *object);
    const auto initCheck = reinterpret_cast<InitCheck>(dlsym(gst, "gst_init_check"));
    const auto factoryFind = reinterpret_cast<FactoryFind>(dlsym(gst, "gst_element_factory_find"));
    const auto unref = reinterpret_cast<ObjectUnref>(dlsym(gst, "gst_object_unref"));
    // Initialising twice is harmless: the back end's own initialisation then
    // finds the framework ready.
    if (!initCheck || !factoryFind || !unref || !initCheck(nullptr, nullptr, nullptr))
        return false;
    for (const char *name : kPlayerElements) {
        void *factory = factoryFind(name);
        if (!factory)
            return false;
        unref(factory);
    }
    return true;
}

}  // namespace

bool MediaPlaybackPossible()
{
    static const bool possible = askRegistry();
    return possible;
}
