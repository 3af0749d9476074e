#pragma once

#include <QByteArray>

// How the windows put the engine's pages on the screen. Qt composes a window holding web views
// through OpenGL by default. Where that OpenGL draws on the processor (no graphics driver: a
// virtual machine, a remote or virtual X server), each repaint of the main window waits for the
// rasteriser's threads; on a busy machine the event loop then spends itself on repaints, and the
// engine's own work on the same thread (a window's request for its page, a later start's
// message) waits for tens of seconds. There Qt Quick's software renderer composes the views,
// which paints the same pages without those waits.
namespace PageCompositing {

// An OpenGL renderer's name (GL_RENDERER) that names a rasteriser running on the processor.
bool IsSoftwareRenderer(const QByteArray& renderer);

// The OpenGL renderer of this display (GL_RENDERER); empty when no OpenGL context can be made
// current.
QByteArray OpenGLRenderer();

// Chooses before the engine starts (it reads the choice once, as its first profile is made): the
// software renderer where OpenGL is missing or drawn on the processor, unless the user named a
// scene graph backend in the environment (QT_QUICK_BACKEND, QSG_RHI_BACKEND).
void ChooseForThisMachine();

} // namespace PageCompositing
