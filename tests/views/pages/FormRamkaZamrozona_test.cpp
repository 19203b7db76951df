// The freeze-frame form as an attach leaves it.

#include "FormRamkaZamrozona.h"
#include "Zefo_v2.h"
#include "Zefo_v4.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

TEST(FormRamkaZamrozona, AnAttachSetsTheGridThePicturesAndOneFivePointPath)
{
    TFormRamkaZamrozona form;
    const auto generation2 = std::make_shared<TZefo_v2>(nullptr, QString());
    const auto generation4 = std::make_shared<TZefo_v4>(nullptr, QString());
    // Attaching the generation-2 definition leaves GetZefoV4 null; only the generation-4 attach
    // makes it return that object, which is checked by address.
    form.SetVirtualZefo(generation2);
    EXPECT_EQ(form.GetZefoV4(), nullptr);
    form.SetVirtualZefo(generation4);
    EXPECT_EQ(form.GetZefoV4(), generation4.get());

    // One expected width per grid column, indexed by column number; the loop runs to kColumns, so
    // this array must hold at least that many entries.
    const int widths[] = {56, 56, 56, 308, 176, 93};
    for (int column = 0; column < TFormRamkaZamrozona::kColumns; ++column)
        EXPECT_EQ(form.StringGridParametry->columnWidth(column), widths[column]) << column;
    ASSERT_NE(form.StringGridParametry->horizontalHeaderItem(5), nullptr);
    EXPECT_FALSE(form.StringGridParametry->horizontalHeaderItem(5)->text().isEmpty());
    EXPECT_EQ(form.StringGridParametry->verticalHeader()->defaultSectionSize(), 27);
    EXPECT_EQ(form.ImageLupka->pos(), QPoint(390, 200));
    EXPECT_EQ(form.ZnakZapytania->pos(), QPoint(390, 170));
    // isVisibleTo checks against the form itself, so the result holds even though the form is
    // never shown.
    EXPECT_FALSE(form.ZnakZapytania->isVisibleTo(&form));
    EXPECT_FALSE(form.TimerAnimate->isActive());

    // A second attach does not lengthen the path.
    const std::vector<TFormRamkaZamrozona::Point> path{{390, 200}, {393, 203}, {396, 206}, {393, 209}, {387, 206}};
    // Checked after two attaches, so each attach must rebuild the path rather than append to it;
    // it starts at ImageLupka's position (390, 200), and the step counter is back at zero.
    EXPECT_EQ(form.AnimationPath(), path);
    EXPECT_EQ(form.AnimationStep(), 0);
}

TEST(FormRamkaZamrozona, KeepsTheFileNameOfTheLanguage)
{
    TFormRamkaZamrozona form;
    // Unix, Windows, drive-relative and bare paths must all reduce to the last component; in
    // "C:Polish.lng" only the part after the colon is kept.
    for (const char* path : {"/opt/program/Lang/Polish.lng", "C:\\Program\\Lang\\Polish.lng", "C:Polish.lng", "Polish.lng"}) {
        form.SetLanguageFileName(QString::fromLatin1(path));
        EXPECT_EQ(form.GetLanguageFile(), QStringLiteral("Polish.lng")) << path;
    }
}
