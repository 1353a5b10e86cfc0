#pragma once
// The tool row across the top of the finance screens: text tool buttons in
// the given order, left-aligned.

#include <QList>
#include <QString>
#include <functional>

class QHBoxLayout;
class QWidget;

struct ToolEntry {
    QString name;
    QString caption;
    std::function<void()> run;  // runs guarded, as makeToolButton does
};

QHBoxLayout* makeToolRow(QWidget* parent, const QList<ToolEntry>& tools);
