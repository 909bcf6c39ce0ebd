// SPDX-License-Identifier: GPL-3.0-or-later
// The recipe tree's rules: which node a recipe goes under, and at what level.
#include "catalogue/RecipeTree.h"
#include "catalogue/uReceita.h"

#include <QRandomGenerator>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// A book of "Titulo/Categoria" texts, in this order.
void Fill(TReceitaMain& aBook, const QStringList& aRecipes) {
  // Clearing first lets one book be filled again with other recipes, as the rebuild check further
  // down does.
  aBook.Clear();
  // Identifiers count from 1 while positions in the list count from 0, so the recipe at position 2
  // has identifier 3.
  int lID = 0;
  for (const QString& lRecipe : aRecipes) {
    auto lReceita = std::make_unique<TReceita>();
    lReceita->SetID(++lID);
    lReceita->SetTitulo(lRecipe.section(QLatin1Char('/'), 0, 0));
    // The category is all that follows the first slash. "A/" therefore gives title "A" and an
    // empty category, which the empty-category case needs.
    lReceita->SetCategoria(lRecipe.section(QLatin1Char('/'), 1));
    aBook.ListReceitas().Add(std::move(lReceita));
  }
}

// The nodes written as "Bolos(A C) Doces(B)", children in their rows.
QString Shape(const TRecipeTree& aTree, int aParent = -1) {
  // Each call scans the whole node list for children of aParent and calls itself for each one
  // found; -1 selects the top nodes. Siblings come out in index order, and a node with an empty
  // text still shows through its brackets, as in "(A B)".
  QStringList lParts;
  const auto& lNodes = aTree.Nodes();
  for (int i = 0; i < static_cast<int>(lNodes.size()); ++i) {
    if (lNodes[static_cast<size_t>(i)].Parent != aParent) continue;
    const QString lChildren = Shape(aTree, i);
    lParts << (lChildren.isEmpty()
                   ? lNodes[static_cast<size_t>(i)].Text
                   : lNodes[static_cast<size_t>(i)].Text + QLatin1Char('(') + lChildren + QLatin1Char(')'));
  }
  return lParts.join(QLatin1Char(' '));
}

// The case with Q traces the rule best. Tortas gets a Doces first, but "Doces/Q" later puts
// another one under Q, which is inside Bolos. Pre-order now meets Bolos, Q and that Doces before
// it reaches Tortas, so "Z/Doces" goes under Q's Doces although the other was added earlier.
TEST(RecipeTree, EachRecipeGoesUnderTheFirstNodeInPreOrderThatCarriesItsCategory) {
  const struct {
    const char* Case;
    QStringList Recipes;
    const char* Shape;
  } lCases[] = {
      {"an empty book", {}, ""},
      {"categories in the order of their first recipe", {"A/Bolos", "B/Doces", "C/Bolos"}, "Bolos(A C) Doces(B)"},
      {"a category is matched exactly, letter case included", {"A/Bolos", "B/bolos"}, "Bolos(A) bolos(B)"},
      {"an empty category is a node like any other", {"A/", "B/"}, "(A B)"},
      {"a category that is an earlier recipe's title goes under that recipe",
       {"Doces/Bolos", "X/Doces"},
       "Bolos(Doces(X))"},
      {"the deepest level is no limit", {"Doces/Bolos", "Tortas/Doces", "Y/Tortas"}, "Bolos(Doces(Tortas(Y)))"},
      {"a top node comes before a later recipe of its text",
       {"A/Doces", "Doces/Bolos", "B/Doces"},
       "Doces(A B) Bolos(Doces)"},
      {"of two recipes with the text, the first in pre-order wins, not the first added",
       {"Doces/Bolos", "Doces/Tortas", "Z/Doces"},
       "Bolos(Doces(Z)) Tortas(Doces)"},
      {"a later node that lies before the first one in pre-order takes its place",
       {"Q/Bolos", "R/Tortas", "Doces/Tortas", "P/Bolos", "Doces/Q", "Z/Doces"},
       "Bolos(Q(Doces(Z)) P) Tortas(R Doces)"},
      {"a recipe whose title is its own category goes under the top node",
       {"Bolos/Bolos", "A/Bolos"},
       "Bolos(Bolos A)"},
  };
  // The same tree is built again for each number of workers, so nodes left over from an earlier
  // build would show up in the shape.
  for (const auto& c : lCases) {
    TReceitaMain lBook;
    Fill(lBook, c.Recipes);
    TRecipeTree lTree;
    lTree.Build(lBook);
    EXPECT_EQ(Shape(lTree), QString::fromUtf8(c.Shape)) << c.Case;
    // A big book numbers its categories on several threads, each over a part of the book.
    for (int lWorkers = 2; lWorkers <= 4; ++lWorkers) {
      lTree.Build(lBook, lWorkers);
      EXPECT_EQ(Shape(lTree), QString::fromUtf8(c.Shape)) << c.Case << ", " << lWorkers << " workers";
    }
  }
}

// Random books over few texts, so that titles are categories and categories repeat across the
// parts the workers take: every node is the same however many number the categories.
TEST(RecipeTree, AnyNumberOfWorkersBuildsTheSameNodes) {
  const QStringList lTexts = {QStringLiteral("Bolos"), QStringLiteral("Doces"), QStringLiteral("bolos"),
                              QStringLiteral("A"),     QStringLiteral("B"),     QStringLiteral("C")};
  // A node is written out with all six compared fields, so a difference in row, level or recipe
  // fails even where the shape would look the same.
  auto lNodes = [&](const TRecipeTree& aTree) {
    QStringList lAll;
    for (const TTreeNode& n : aTree.Nodes())
      lAll << QStringLiteral("%1 %2 %3 %4 %5 %6")
                  .arg(n.Text)
                  .arg(n.Parent)
                  .arg(n.Row)
                  .arg(n.Depth)
                  .arg(n.Receita)
                  .arg(n.ID);
    // The category lookup is compared too, for texts the random book may not contain.
    for (const QString& lText : lTexts) lAll << QString::number(aTree.IndexOfCategoria(lText));
    return lAll;
  };
  // The fixed seed gives the same books in each run, so a failing round can be repeated.
  QRandomGenerator lRandom(20110307);
  for (int lRound = 0; lRound < 300; ++lRound) {
    QStringList lRecipes;
    // The upper bound is exclusive: a book has 1 to 39 recipes, which includes books with fewer
    // recipes than workers.
    for (int i = lRandom.bounded(1, 40); i > 0; --i)
      lRecipes << lTexts[lRandom.bounded(lTexts.size())] + QLatin1Char('/') + lTexts[lRandom.bounded(lTexts.size())];
    TReceitaMain lBook;
    Fill(lBook, lRecipes);
    TRecipeTree lOne;
    lOne.Build(lBook, 1);
    TRecipeTree lMany;
    // bounded(2, 5) gives 2 to 4, so 3 to 5 workers are compared with the single one.
    lMany.Build(lBook, 1 + static_cast<int>(lRandom.bounded(2, 5)));
    ASSERT_EQ(lNodes(lMany), lNodes(lOne)) << lRecipes.join(QLatin1Char(' ')).toStdString();
  }
}

// Nodes are stored in the order they are made, not in pre-order: A is node 2 and X node 3,
// although X, as a child of Doces, comes before A in pre-order. A parent's index is thus smaller
// than its child's.
TEST(RecipeTree, NodesKnowTheirLevelAndPlaceAndParentsComeFirst) {
  TReceitaMain lBook;
  Fill(lBook, {"Doces/Bolos", "A/Bolos", "X/Doces"});
  TRecipeTree lTree;
  lTree.Build(lBook);
  const struct {
    const char* Text;
    int Parent;
    int Row;
    int Depth;
  } lExpected[] = {{"Bolos", -1, 0, 0}, {"Doces", 0, 0, 1}, {"A", 0, 1, 1}, {"X", 1, 0, 2}};
  // This must stop the test on a mismatch, because the loop below indexes the nodes by the
  // expected count.
  ASSERT_EQ(lTree.Nodes().size(), std::size(lExpected));
  for (size_t i = 0; i < std::size(lExpected); ++i) {
    const TTreeNode& lNode = lTree.Nodes()[i];
    EXPECT_EQ(lNode.Text, QString::fromLatin1(lExpected[i].Text)) << i;
    EXPECT_EQ(lNode.Parent, lExpected[i].Parent) << i;
    EXPECT_EQ(lNode.Row, lExpected[i].Row) << i;
    EXPECT_EQ(lNode.Depth, lExpected[i].Depth) << i;
  }
  // Doces is found at node 1, which is a recipe's node: a title serves as a category once a recipe
  // carries that text.
  EXPECT_EQ(lTree.IndexOfCategoria(QStringLiteral("Doces")), 1);
  EXPECT_EQ(lTree.IndexOfCategoria(QStringLiteral("Bolos")), 0);
  EXPECT_EQ(lTree.IndexOfCategoria(QStringLiteral("Tortas")), -1);
  // A rebuild starts from nothing.
  Fill(lBook, {"B/Sucos"});
  lTree.Build(lBook);
  EXPECT_EQ(Shape(lTree), QStringLiteral("Sucos(B)"));
  EXPECT_EQ(lTree.IndexOfCategoria(QStringLiteral("Doces")), -1);
}

// The recipe is told by its position in the book, with -1 for a node made just for a category. The
// two A nodes give 0 and 2, and the two Doces nodes give -1 and 3, so the text alone could not
// tell them apart.
TEST(RecipeTree, EachRecipeNodeKnowsItsOwnRecipeAlsoWhenTitlesRepeat) {
  TReceitaMain lBook;
  Fill(lBook, {"A/Bolos", "B/Doces", "A/Bolos", "Doces/Bolos"});
  TRecipeTree lTree;
  lTree.Build(lBook);
  QStringList lNodes;
  for (const TTreeNode& lNode : lTree.Nodes()) lNodes << lNode.Text + QLatin1Char('=') + QString::number(lNode.Receita);
  EXPECT_EQ(lNodes.join(QLatin1Char(' ')), QStringLiteral("Bolos=-1 A=0 Doces=-1 B=1 A=2 Doces=3"));
}

}  // namespace
