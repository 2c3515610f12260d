// Making one control of a generated panel: the widget with the input it edits, the handler
// its edits go to and the panel's 10-point type, kept with its frame in the panel's list.
// Shared by the rows of filters and of compositions.
#pragma once

#include "GeneratedControlsBuilder.h"

#include <QFont>
#include <QLabel>
#include <QVariant>

template <typename T>
T* addGeneratedControl(std::vector<GeneratedControl>& controls, QRect frame, const QVariant& key = QVariant(),
    const char* action = nullptr)
{
    auto widget = std::make_unique<T>();
    T* raw = widget.get();
    if (key.isValid())
        raw->setProperty("representedObject", key);
    if (action)
        raw->setProperty(kGeneratedActionProperty, QString::fromLatin1(action));
    QFont font = raw->font();
    font.setPointSizeF(10);
    raw->setFont(font);
    controls.push_back({ std::move(widget), frame });
    return raw;
}

inline QLabel* addGeneratedLabel(
    std::vector<GeneratedControl>& controls, QRect frame, const QString& text, const QVariant& key = QVariant())
{
    QLabel* shown = addGeneratedControl<QLabel>(controls, frame, key);
    shown->setText(text);
    return shown;
}
