#pragma once
#include <QtCore>
#include <nlohmann/json.hpp>
#include <QCoroTask>
