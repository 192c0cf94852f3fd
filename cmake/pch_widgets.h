#pragma once
#include <QtCore>
#include <QtGui>
#include <QtWidgets>
#include <nlohmann/json.hpp>
#include <QCoroTask>
