#include "compositions/QCCompositionRepository.h"

QCCompositionRepository* QCCompositionRepository::sharedCompositionRepository()
{
    static QCCompositionRepository repository{QStringList{}};
    return &repository;
}

QCCompositionRepository::QCCompositionRepository(const QStringList&) {}

QList<QCCompositionPtr> QCCompositionRepository::compositionsWithProtocols(const QStringList&,
                                                                           const QVariantMap&) const
{
    return m_compositions;
}

QCCompositionPtr QCCompositionRepository::compositionWithIdentifier(const QString& identifier) const
{
    for (const QCCompositionPtr& composition : m_compositions)
        if (composition->identifier() == identifier)
            return composition;
    return nullptr;
}
