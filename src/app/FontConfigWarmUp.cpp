#include "app/FontConfigWarmUp.h"

#include <dlfcn.h>

namespace {

using FcInitFunction = int (*)();

// The toolkit's own font database already brought fontconfig into the process; the program only
// asks it to start early, so it looks the entry up instead of linking a library of its own.
FcInitFunction fontConfigInit()
{
    return reinterpret_cast<FcInitFunction>(dlsym(RTLD_DEFAULT, "FcInit"));
}

}  // namespace

FontConfigWarmUp::FontConfigWarmUp()
{
    if (const FcInitFunction init = fontConfigInit())
        m_thread = std::thread([init] { init(); });
}

FontConfigWarmUp::~FontConfigWarmUp()
{
    wait();
}

void FontConfigWarmUp::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}
