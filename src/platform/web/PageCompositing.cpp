/*
 * Reads the renderer's name through a throwaway context and offscreen surface, then picks Qt
 * Quick's software renderer if that name is missing or a known processor one. It needs the
 * application object to exist, since Qt makes contexts and surfaces through its platform plugin.
 */
#include "PageCompositing.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>

#include <array>

QByteArray PageCompositing::OpenGLRenderer()
{
    QOpenGLContext context;
    if (!context.create())
        return {};
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return {};
    const auto* renderer = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    // Copied while the context is current, because the string belongs to OpenGL; a null answer
    // becomes an empty name.
    QByteArray name(renderer ? renderer : "");
    context.doneCurrent();
    return name;
}

bool PageCompositing::IsSoftwareRenderer(const QByteArray& renderer)
{
    // Mesa's rasterisers that run on the processor, as they name themselves.
    static constexpr std::array kSoftware{"llvmpipe", "softpipe", "software rasterizer", "swrast"};
    // Lower case on both sides lets "Software Rasterizer" match its entry.
    const QByteArray name = renderer.toLower();
    for (const char* software : kSoftware) {
        if (name.contains(software))
            return true;
    }
    return false;
}

void PageCompositing::ChooseForThisMachine()
{
    if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND") || qEnvironmentVariableIsSet("QSG_RHI_BACKEND"))
        return;
    const QByteArray renderer = OpenGLRenderer();
    if (renderer.isEmpty() || IsSoftwareRenderer(renderer))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}
