/*
 * Checks the separate probe program that tries a PDF before it is accepted: a sound document
 * passes, a truncated one fails, and one that never finishes loading is given up after a time
 * limit. The probe is asked directly and also through Picture::fromData, which reports its
 * refusal. Limit and program path are static settings, so the fixture resets both after each test.
 */
#include "graphics/PdfProbe.h"
#include "graphics/Picture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QBuffer>
#include <gtest/gtest.h>

namespace {

QByteArray onePagePDF()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QSizeF(40, 30), QPageSize::Point));
        QPainter painter(&writer);
        painter.fillRect(QRectF(0, 0, 100, 100), Qt::blue);
    }
    // The inner scope has ended the painter and the writer by now, so the document is complete;
    // the buffer has to outlive both.
    return bytes;
}

class PdfProbeTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        PdfProbe::setTimeLimitForTesting(0);
        PdfProbe::setProgramPathForTesting(QString());
    }
};

TEST_F(PdfProbeTest, TheProbeIsInstalledBesideTheProgramAndPassesSoundDocuments)
{
    ASSERT_FALSE(PdfProbe::programPath().isEmpty());
    QString error;
    EXPECT_TRUE(PdfProbe::check(onePagePDF(), &error)) << error.toStdString();
    EXPECT_FALSE(PdfProbe::check(QByteArray("%PDF-1.4 nothing more"), &error));
    EXPECT_NE(Picture::fromData(onePagePDF()), nullptr);
}

TEST_F(PdfProbeTest, ADocumentThatNeverFinishesLoadingIsRefusedInBoundedTime)
{
    // A damaged document on which the PDF library never returns from loading.
    QFile file(QStringLiteral(LUMITROPE_FUZZ_REGRESSIONS_DIR "/picture/pdf-load-never-ends.pdf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray damaged = file.readAll();
    PdfProbe::setTimeLimitForTesting(300);
    QElapsedTimer timer;
    timer.start();
    QString error;
    EXPECT_EQ(Picture::fromData(damaged, &error), nullptr);
    EXPECT_TRUE(error.contains(QStringLiteral("too long"))) << error.toStdString();
    // The probe is stopped; the reader does not wait for the library.
    EXPECT_LT(timer.elapsed(), 60000);
}

} // namespace
