#include "ProgramStyle.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QStyleFactory>
#include <QStyleOption>

#include <memory>

// The extension arrows read straight from Qt's pictures are the ones the
// plain style draws, in every size and direction; other pictures are the
// plain style's own.
TEST(ProgramStyle, ExtensionArrowsAreThePlainStylesPictures)
{
    const std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
    ASSERT_NE(plain, nullptr);
    zefo::ProgramStyle style;
    QStyleOption rightToLeft;
    rightToLeft.direction = Qt::RightToLeft;
    for (const auto which : {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton,
                             QStyle::SP_TitleBarCloseButton}) {
        for (const QStyleOption* option : {static_cast<const QStyleOption*>(nullptr),
                                           static_cast<const QStyleOption*>(&rightToLeft)}) {
            const QIcon ours = style.standardIcon(which, option);
            const QIcon theirs = plain->standardIcon(which, option);
            ASSERT_FALSE(ours.isNull()) << which;
            EXPECT_EQ(ours.availableSizes(), theirs.availableSizes()) << which;
            for (const QSize size : theirs.availableSizes())
                EXPECT_EQ(ours.pixmap(size).toImage(), theirs.pixmap(size).toImage()) << which << " " << size.width();
        }
    }
}
