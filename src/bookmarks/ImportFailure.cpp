#include "bookmarks/ImportFailure.h"

#include "app/UiText.h"

QString ImportFailureText(const QString& reason)
{
    const QString failure = AppInit::UIText(1076);
    return reason.isEmpty() ? failure : failure + QStringLiteral("\n\n") + reason;
}
