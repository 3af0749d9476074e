/*
 * Ties the family's count of open unasked windows to each UnaskedWindow object's lifetime.
 */
#include "WindowFamily.h"

#include <utility>

WindowFamily::UnaskedWindow::UnaskedWindow(std::shared_ptr<WindowFamily> family) : m_family(std::move(family))
{
    ++m_family->m_unaskedOpen;
}

WindowFamily::UnaskedWindow::~UnaskedWindow()
{
    --m_family->m_unaskedOpen;
}
