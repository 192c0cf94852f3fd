#pragma once
// The core set plus the widgets most screens use.
#include "pch_core.h"

#include <QBoxLayout>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QWidget>
