#pragma once

// The module as the project's own hosts load it (jointrix-host, the module's tests, the
// benchmarks): dlopen, then dlsym for its exports. A host outside the tree writes these few
// lines itself, from jointrix.h alone.

#include "jointrix/jointrix.h"

#include <dlfcn.h>

#include <string>

class LoadedModule final
{
public:
    // Loads the module at `path` and looks up LxToolShow and FreeForm. False when the module
    // cannot be loaded or lacks one of them: error() says why, missingExport() names the
    // export, and nothing stays loaded.
    bool load(const char *path)
    {
        unload();
        handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char *why = dlerror();
            m_error = why ? why : "dlopen failed";
            return false;
        }
        LxToolShow = resolve<JxLxToolShowFunc>("LxToolShow");
        FreeForm = resolve<JxFreeFormFunc>("FreeForm");
        m_missingExport = !LxToolShow ? "LxToolShow" : !FreeForm ? "FreeForm" : nullptr;
        if (m_missingExport) {
            m_error = std::string("the module lacks the export ") + m_missingExport;
            unload();
            return false;
        }
        return true;
    }

    template<typename Function> Function resolve(const char *name) const
    {
        return reinterpret_cast<Function>(dlsym(handle, name));
    }

    // Drops the host's reference. The module stays mapped (it is linked with -z nodelete).
    void unload()
    {
        if (handle)
            dlclose(handle);
        handle = nullptr;
        LxToolShow = nullptr;
        FreeForm = nullptr;
    }

    const std::string &error() const { return m_error; }
    const char *missingExport() const { return m_missingExport; }

    void *handle = nullptr;
    JxLxToolShowFunc LxToolShow = nullptr;
    JxFreeFormFunc FreeForm = nullptr;

private:
    std::string m_error;
    const char *m_missingExport = nullptr;
};
