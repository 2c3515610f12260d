// QCCompositionRepository: the compositions found in a list of folders.
#pragma once

#include "compositions/QCComposition.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QCCompositionRepository {
public:
    // The process-wide repository: the shipped folder "Compositions" among the program's
    // resources, then the user's data folder (<AppDataLocation>/Compositions). Loaded the
    // first time it is asked for; the program registers its own filters before that.
    static QCCompositionRepository* sharedCompositionRepository();

    // Loads every "*.lmcomp.json" of the folders, in order, each folder's files sorted by
    // name without regard to case. A composition whose identifier an earlier one already has is left out, so the
    // first folder wins.
    explicit QCCompositionRepository(const QStringList& folders);

    // The compositions that follow every one of the protocols and whose attributes hold every
    // entry of attributes, in load order.
    QList<QCCompositionPtr> compositionsWithProtocols(const QStringList& protocols,
                                                      const QVariantMap& attributes = {}) const;
    QCCompositionPtr compositionWithIdentifier(const QString& identifier) const;
    // One message per refused or left-out file: "<file>: <reason>".
    QStringList loadMessages() const { return m_messages; }

private:
    QList<QCCompositionPtr> m_compositions;
    QStringList m_messages;
};
