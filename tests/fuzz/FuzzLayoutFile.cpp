#include "FuzzSupport.h"

#include "layouts/Layout.h"

namespace {

// The main window's side of a load, opening nothing.
class NoLayoutWindows : public LayoutWindowOpener
{
public:
    void SetNormalWinState(bool) override {}
    void OpenLayoutItem(const QString&, bool, bool, qint16, qint16, qint16, qint16, qint16, const QString&,
                        bool) override
    {}
};

} // namespace

// A layout file (*.vtlt) read to the end or its first bad window.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    NoLayoutWindows windows;
    Layout().LoadLayout(Fuzz::WriteFile(QStringLiteral("layout.vtlt"), data, size), windows);
    return 0;
}
