#pragma once

#include <QStackedWidget>

// Pages shown one at a time and chosen by identifier: each page carries its identifier in
// the dynamic property "identifier" (identifiers such as "0" or "color scheme" cannot be
// object names).
class IdentifiedStack : public QStackedWidget {
    Q_OBJECT
public:
    explicit IdentifiedStack(QWidget* parent = nullptr);

    // -1 when no page has that identifier.
    int indexOfItemWithIdentifier(const QString& identifier) const;
    QWidget* itemWithIdentifier(const QString& identifier) const;
    // Shows that page; false (nothing changes) when there is none.
    bool selectItemWithIdentifier(const QString& identifier);
    // The identifier of the page shown; empty for none.
    QString selectedIdentifier() const;
    QStringList identifiers() const;

    // Only the shown page counts for the size, so a short page makes a short panel.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};
