// Part of every test program: the accessible interfaces are installed as the program installs
// them, when the application object is made and before any widget exists.
#include "app/AccessibleFactories.h"

#include <QCoreApplication>

namespace {

void installAccessibleFactories()
{
    AccessibleFactories::install();
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(installAccessibleFactories)
