#include "platform/web/PageCompositing.h"
#include "TempHome.h"
#include "platform/web/WebProfileFactory.h"

#include <gtest/gtest.h>

#include <QQuickWindow>

TEST(PageCompositing, TellsARasteriserOnTheProcessorFromAGraphicsDriver)
{
    struct Case
    {
        const char* renderer;
        bool software;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa X11 swrast", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        // A driver built with LLVM is no rasteriser on the processor.
        {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"virgl (ANGLE)", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PageCompositing::IsSoftwareRenderer(c.renderer), c.software)
            << "\"" << c.renderer << "\" taken for "
            << (c.software ? "a graphics driver" : "a rasteriser on the processor");
    }
}

// Where the display's OpenGL draws on the processor (the test machines' Mesa llvmpipe) or there
// is none, the views are composed by Qt Quick's software renderer once the program's profile is
// made; a graphics driver keeps OpenGL.
TEST(PageCompositing, TheProgramsViewsAreComposedInSoftwareWhereOpenGLRunsOnTheProcessor)
{
    if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND") || qEnvironmentVariableIsSet("QSG_RHI_BACKEND"))
        GTEST_SKIP() << "the environment names the scene graph backend, which the program keeps";
    TempHome home;
    const QByteArray renderer = PageCompositing::OpenGLRenderer();
    WebProfileFactory::sharedProfile(home.path() + QStringLiteral("/web"));
    const bool expected = renderer.isEmpty() || PageCompositing::IsSoftwareRenderer(renderer);
    const bool software = QQuickWindow::sceneGraphBackend() == QStringLiteral("software");
    EXPECT_EQ(software, expected) << "with the OpenGL renderer \""
                                  << (renderer.isEmpty() ? "none" : renderer.toStdString())
                                  << "\" the views are composed "
                                  << (software ? "in software" : "through OpenGL");
}
