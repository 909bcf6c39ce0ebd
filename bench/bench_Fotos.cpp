// SPDX-License-Identifier: GPL-3.0-or-later
// A recipe's photos: "Fotos da Receita..." opening on a recipe with five photos (2048 x 1536 JPEGs,
// as the book keeps a camera's photo) in a book of 10,000 recipes, until painted (goal: at most
// 100 ms), beside its floor, the five photos read from the book. And the print of a recipe whose
// photo came from a 12-megapixel camera file: the photo as the book keeps it (scaled, JPEG 85), and
// the PDF with its cover, beside the floor of decoding that file once.
#include "ui/kitchen/Impressao.h"
#include "ui/recipe/FFotosReceita.h"

#include "BenchBook.h"
#include "catalogue/uReceita.h"
#include "data/uDBConfiguration.h"
#include "platform/Imagem.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kReceitas = 10000;

// A photo-like image: a gradient with noise, which a JPEG cannot compress to nothing.
QByteArray Foto(int aLargura, int aAltura, int aQualidade) {
  QImage lImagem(aLargura, aAltura, QImage::Format_RGB32);
  QRandomGenerator lSorte(42);
  for (int y = 0; y < aAltura; ++y) {
    auto* lLinha = reinterpret_cast<QRgb*>(lImagem.scanLine(y));
    for (int x = 0; x < aLargura; ++x) {
      const int lRuido = int(lSorte.bounded(40));
      lLinha[x] = qRgb((x * 200 / aLargura + lRuido) % 256, (y * 180 / aAltura + lRuido) % 256, 90 + lRuido);
    }
  }
  QByteArray lBytes;
  QBuffer lBuffer(&lBytes);
  lBuffer.open(QIODevice::WriteOnly);
  lImagem.save(&lBuffer, "jpeg", aQualidade);
  return lBytes;
}

// The recipe in the middle of the book, with five photos once.
int ReceitaComFotos() {
  static int lReceita = 0;
  if (lReceita) return lReceita;
  TBenchBook::Get(kReceitas * TBenchBook::kLinesPerRecipe);
  TDBConfig& lDb = *TDBConfig::GetInstance();
  lReceita = lDb.SQLConnection()
                 ->Query(QStringLiteral("select min(ID) + %1 from Receita").arg(kReceitas / 2))
                 .Rows[0][0]
                 .toInt();
  const QByteArray lFoto = Foto(2048, 1536, kQualidadeJpeg);
  for (int i = 0; i < 5; ++i) lDb.AddFotoReceita(lReceita, {lFoto, QStringLiteral("image/jpeg")});
  return lReceita;
}

void BM_AbreFotos(benchmark::State& aState) {
  const int lReceita = ReceitaComFotos();
  TBenchBook::Get(kReceitas * TBenchBook::kLinesPerRecipe).Bind();
  for (auto _ : aState) {
    TfrmFotosReceita lForm;
    lForm.Mostra(lReceita, QStringLiteral("Receita"));
    lForm.show();
    QApplication::processEvents();
    lForm.repaint();
  }
}

// The floor: the five photos' bytes read from the book, what any window showing them costs at least.
void BM_AbreFotosFloor(benchmark::State& aState) {
  const int lReceita = ReceitaComFotos();
  TBenchBook::Get(kReceitas * TBenchBook::kLinesPerRecipe).Bind();
  for (auto _ : aState) benchmark::DoNotOptimize(TDBConfig::GetInstance()->FotosReceita(lReceita));
}

const QByteArray& Camera() {
  static const QByteArray kBytes = Foto(4000, 3000, 92);  // 12 megapixels
  return kBytes;
}

void BM_GuardaFoto12MP(benchmark::State& aState) {
  QString lErro;
  for (auto _ : aState) benchmark::DoNotOptimize(PreparaImagem(Camera(), lErro));
  aState.counters["MB"] = double(Camera().size()) / (1024 * 1024);
}

void BM_ImprimeReceita12MP(benchmark::State& aState) {
  QString lErro;
  const QByteArray lGuardada = PreparaImagem(Camera(), lErro)->Bytes;
  TReceita lReceita;
  lReceita.SetTitulo(QStringLiteral("Bolo de fubá"));
  lReceita.SetPreparo(QStringLiteral("1. Bata tudo.\r\n2. Asse por 40 minutos."));
  for (int i = 0; i < 10; ++i) {
    auto lLinha = std::make_unique<TIngrediente>();
    lLinha->SetQuantidade(i + 1);
    lLinha->SetUnidade(QStringLiteral("xícara"));
    lLinha->SetDescricao(QStringLiteral("Ingrediente %1").arg(i));
    lReceita.LstIngrediente().Add(std::move(lLinha));
  }
  QTemporaryDir lPasta;
  for (auto _ : aState)
    benchmark::DoNotOptimize(
        GravaPDFReceita(lPasta.filePath(QStringLiteral("r.pdf")), lReceita, LeImagem(lGuardada, 1600), lErro));
}

// The floor of both: the camera's file decoded once, whole.
void BM_Decodifica12MP(benchmark::State& aState) {
  for (auto _ : aState) benchmark::DoNotOptimize(QImage::fromData(Camera()));
}

BENCHMARK(BM_AbreFotos)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_AbreFotosFloor)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_GuardaFoto12MP)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImprimeReceita12MP)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decodifica12MP)->Unit(benchmark::kMillisecond);

}  // namespace
