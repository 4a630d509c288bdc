#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#if JUCE_LINUX
 #include <dlfcn.h>
#endif

// A sending thread that a driver holds past the plug-in's unload returns
// into the plug-in's code: that code stays loaded once the thread is given
// up on. Shown on a library of its own around the same pin, loaded and
// unloaded as a host loads and unloads the plug-in.
TEST (ModulePin, ALibraryThatKeepsItselfStaysLoadedAfterItsUnloadAndOneThatDoesNotGoes)
{
   #if JUCE_LINUX && defined (P12_MODULE_PIN_PROBE)
    for (const bool keeps : { false, true })
    {
        SCOPED_TRACE (keeps ? "keeps itself" : "does not");

        // A copy of its own each time: a library kept stays for the process.
        const auto copy = juce::File::createTempFile (".so");
        ASSERT_TRUE (juce::File (P12_MODULE_PIN_PROBE).copyFileTo (copy));
        const auto path = copy.getFullPathName().toStdString();

        void* library = dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE (library, nullptr) << dlerror();

        if (keeps)
        {
            const auto keepLoaded = reinterpret_cast<bool (*)()> (dlsym (library, "p12ProbeKeepLoaded"));
            ASSERT_NE (keepLoaded, nullptr);
            EXPECT_TRUE (keepLoaded());
        }

        dlclose (library);

        void* stillThere = dlopen (path.c_str(), RTLD_NOW | RTLD_NOLOAD);
        EXPECT_EQ (stillThere != nullptr, keeps);

        if (stillThere != nullptr)
            dlclose (stillThere);

        copy.deleteFile();
    }
   #else
    GTEST_SKIP() << "shown on Linux";
   #endif
}
