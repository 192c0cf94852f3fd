// Pieces the list and the board of the tables screen share.
#pragma once

#include "core/json.h"
#include "ui/ui_theme.h"

#include <QString>

class QWidget;

namespace kordal {

class KitLabel;

QString tableRowPath(const Json &row);
KitLabel *tablesLine(const QString &text, TextRole role, ColorRole ink, QWidget *parent = nullptr);

} // namespace kordal
