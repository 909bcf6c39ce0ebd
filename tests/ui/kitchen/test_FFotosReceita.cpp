// SPDX-License-Identifier: GPL-3.0-or-later
// Fotos da Receita from the main window: photos added from files (one too large, one no image),
// the cover chosen, a photo removed, on the recipe selected and on no other.
#include "KitchenSteps.h"

#include "Controls.h"
#include "ModalDriver.h"
#include "data/uDBConfiguration.h"
#include "ui/recipe/FFotosReceita.h"

#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

// Writes a plain one-colour picture of the given size and returns its path. The file lives only as
// long as aPasta, which deletes its contents when it is destroyed.
QString Arquivo(const QTemporaryDir& aPasta, const char* aNome, int aLargura, int aAltura, const char* aFormato) {
  QImage lImagem(aLargura, aAltura, QImage::Format_RGB32);
  // A new QImage holds undefined pixels until it is filled.
  lImagem.fill(QColor(200, 120, 40));
  const QString lCaminho = aPasta.filePath(QString::fromLatin1(aNome));
  lImagem.save(lCaminho, aFormato);
  return lCaminho;
}

class TFotosDialogTest : public TKitchenTest {
protected:
  // The captions tell positions, not pictures: whichever photo comes first is "Capa". Tamanhos is
  // what tells the photos apart.
  QStringList Legendas(QWidget* aForm) {
    QStringList lLegendas;
    auto* lLista = Control<QListWidget>(aForm, "lstFotos");
    for (int i = 0; i < lLista->count(); ++i) lLegendas << lLista->item(i)->text();
    return lLegendas;
  }
  // Reads the photos back from the database and decodes them, so it shows what was really stored
  // and in which order, whatever the dialog displays. Each test picture has its own size, which
  // serves as its identity.
  QList<QSize> Tamanhos(int aReceita) {
    QList<QSize> lTamanhos;
    for (const TFotoReceita& lFoto : TDBConfig::GetInstance()->FotosReceita(aReceita))
      lTamanhos << QImage::fromData(lFoto.Imagem.Bytes).size();
    return lTamanhos;
  }
  QTemporaryDir oPasta;
};

// The dialog and the windows it opens take turns, so the steps are registered in the order in
// which they come up: the form, the file dialog, the form again, and so on. Each form step ends
// with the click that leads to the next one.
TEST_F(TFotosDialogTest, AddsChoosesTheCoverAndRemovesOnTheSelectedRecipe) {
  const QString lPequena = Arquivo(oPasta, "pequena.png", 300, 200, "png");
  const QString lGrande = Arquivo(oPasta, "grande.jpg", 4000, 3000, "jpeg");
  const QString lTexto = oPasta.filePath(QStringLiteral("nota.png"));
  {
    QFile lFile(lTexto);
    ASSERT_TRUE(lFile.open(QIODevice::WriteOnly));
    // The name ends in .png but the content is text, so the refusal has to come from reading the
    // image and not from its extension.
    lFile.write("uma nota, não uma imagem");
  }
  const QString lEnorme = oPasta.filePath(QStringLiteral("enorme.jpg"));
  {
    QFile lFile(lEnorme);
    ASSERT_TRUE(lFile.open(QIODevice::WriteOnly));
    // One byte over the limit is enough. The file holds no picture either, yet the message
    // expected below is about its size, so the size must be checked before decoding.
    lFile.resize(kMaiorImagem + 1);
  }
  // The bytes are read before the dialog opens, to be compared with the file at the end.
  const QByteArray lOriginal = [&] {
    QFile lFile(lGrande);
    lFile.open(QIODevice::ReadOnly);
    return lFile.readAll();
  }();

  TModalDriver lDriver;
  lDriver.On(QStringLiteral("frmFotosReceita"), [&](QWidget* aForm) {
    EXPECT_EQ(Control<QLabel>(aForm, "lblReceita")->text(), QStringLiteral("Bolo de fubá"));
    EXPECT_TRUE(Legendas(aForm).isEmpty());
    EXPECT_FALSE(Control<QPushButton>(aForm, "btnRemover")->isEnabled());
    ClickButton(aForm, QStringLiteral("btnAdicionar"));
  });
  lDriver.On(QStringLiteral("dlgAdicionarFoto"), [&](QWidget* aDialog) {
    auto* lDialogo = static_cast<QFileDialog*>(aDialog);
    EXPECT_TRUE(lDialogo->nameFilters().value(0).contains(QStringLiteral("*.jpg *.jpeg *.png")));
    EXPECT_EQ(lDialogo->fileMode(), QFileDialog::ExistingFiles);
    // The file dialog is dismissed and so adds nothing itself; the list of files goes straight to
    // the form. Its result counts the photos added, 2 of 4 here, and a refused file in the middle
    // must not stop those after it.
    lDialogo->reject();
    // The files as the dialog would give them, one refused for its size and one for being no image.
    EXPECT_EQ(frmFotosReceita->AdicionaArquivos({lPequena, lEnorme, lGrande, lTexto}), 2);
  });
  lDriver.On(QStringLiteral("frmFotosReceita"), [&](QWidget* aForm) {
    // The first photo added becomes the cover without being asked for.
    EXPECT_EQ(Legendas(aForm), (QStringList{"Capa", "Foto 2"}));
    EXPECT_EQ(Control<QListWidget>(aForm, "lstFotos")->currentRow(), 1);  // the one added last
    EXPECT_FALSE(Control<QLabel>(aForm, "lblFoto")->pixmap().isNull());
    EXPECT_EQ(Control<QLabel>(aForm, "lblFoto")->pixmap().width(), TfrmFotosReceita::kGrande);
    ClickButton(aForm, QStringLiteral("btnCapa"));
  });
  lDriver.On(QStringLiteral("frmFotosReceita"), [&](QWidget* aForm) {
    // The large photo now comes first and was reduced on being stored: 4000 becomes 2048, and 3000
    // x 2048 / 4000 = 1536. The small one keeps its 300 x 200.
    EXPECT_EQ(Tamanhos(oBolo), (QList<QSize>{QSize(2048, 1536), QSize(300, 200)}));
    // The selection follows the photo from row 1 to row 0, so the removal below is of the large
    // one.
    EXPECT_EQ(Control<QListWidget>(aForm, "lstFotos")->currentRow(), 0);
    EXPECT_FALSE(Control<QPushButton>(aForm, "btnCapa")->isEnabled());  // already the cover
    ClickButton(aForm, QStringLiteral("btnRemover"));
  });
  lDriver.On(QStringLiteral("dlgConfirmacao"),
             [&](QWidget* aDialog) { ClickButton(aDialog, QStringLiteral("btnSim")); });
  lDriver.On(QStringLiteral("frmFotosReceita"), [&](QWidget* aForm) {
    // With the cover gone, the photo left over moves up and takes its place.
    EXPECT_EQ(Legendas(aForm), QStringList{"Capa"});
    ClickButton(aForm, QStringLiteral("btnFechar"));
  });
  Click(Node(QStringLiteral("Dôces"), QStringLiteral("Bolo de fubá")));
  const QString lFicha = Sheet();
  Drive(lDriver, [&] { ChooseFromMenu(QStringLiteral("Fotos da Receita...")); });
  EXPECT_EQ(frmFotosReceita, nullptr);
  EXPECT_EQ(Tamanhos(oBolo), QList<QSize>{QSize(300, 200)});
  // The other cake has the same title, so photos stored by title would show up here.
  EXPECT_TRUE(Tamanhos(oBoloSemGluten).isEmpty());
  EXPECT_EQ(Sheet(), lFicha);  // the sheet stays as it is
  // The original file is never changed.
  QFile lDepois(lGrande);
  ASSERT_TRUE(lDepois.open(QIODevice::ReadOnly));
  EXPECT_EQ(lDepois.readAll(), lOriginal);
  const QStringList lMensagens = MessageTexts();
  // One message for each refused file, in the order the files were given. The count is asserted
  // first because the texts are then read by index.
  ASSERT_EQ(lMensagens.size(), 2) << lMensagens.join(u'\n').toStdString();
  EXPECT_TRUE(
      lMensagens[0].startsWith(QStringLiteral("A foto \"enorme.jpg\" não foi adicionada. A imagem tem 20,0 MB")))
      << lMensagens[0].toStdString();
  EXPECT_TRUE(
      lMensagens[1].startsWith(QStringLiteral("A foto \"nota.png\" não foi adicionada. A imagem não pôde ser lida")))
      << lMensagens[1].toStdString();
}

TEST_F(TFotosDialogTest, TheTreePopupOpensThemAndACategoryHasNone) {
  QFile lPng(Arquivo(oPasta, "pao.png", 30, 20, "png"));
  ASSERT_TRUE(lPng.open(QIODevice::ReadOnly));
  // The photo goes into the database without the dialog, which therefore has to load it when it
  // opens.
  TDBConfig::GetInstance()->AddFotoReceita(oPao, {lPng.readAll(), QStringLiteral("image/png")});
  TModalDriver lDriver;
  lDriver.On(QStringLiteral("frmFotosReceita"), [&](QWidget* aForm) {
    EXPECT_EQ(Control<QLabel>(aForm, "lblReceita")->text(), QStringLiteral("Pão de queijo"));
    EXPECT_EQ(Legendas(aForm), QStringList{"Capa"});
    CloseForm(aForm);
  });
  Click(Node(QStringLiteral("Salgados"), QStringLiteral("Pão de queijo")));
  Drive(lDriver, [&] {
    ChooseFromPopup(Node(QStringLiteral("Salgados"), QStringLiteral("Pão de queijo")),
                    QStringLiteral("Fotos da Receita..."));
  });
  Click(Tree()->topLevelItem(0));
  // Earlier messages are dropped so that the comparison below sees only the one about categories.
  Messages.clear();
  // The command is chosen without a driver because no dialog may open for a category, only a
  // message.
  ChooseFromMenu(QStringLiteral("Fotos da Receita..."));
  EXPECT_EQ(MessageTexts(), QStringList{"Categorias não têm fotos: selecione uma receita."});
}

}  // namespace
