// SPDX-License-Identifier: GPL-3.0-or-later
// The edits that bring a shown tree to a new build: applied to plain items they give the build's
// tree, node for node, keep the items of the nodes that stay, and touch little for a small change.
#include "catalogue/RecipeTreeEdits.h"
#include "catalogue/uReceita.h"

#include <QRandomGenerator>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

struct TRecipe {
  int ID;
  QString Titulo;
  QString Categoria;
};

void Fill(TReceitaMain& aBook, const QList<TRecipe>& aRecipes) {
  aBook.Clear();
  for (const TRecipe& lRecipe : aRecipes) {
    auto lReceita = std::make_unique<TReceita>();
    lReceita->SetID(lRecipe.ID);
    lReceita->SetTitulo(lRecipe.Titulo);
    lReceita->SetCategoria(lRecipe.Categoria);
    aBook.ListReceitas().Add(std::move(lReceita));
  }
}

TRecipeTree Build(const QList<TRecipe>& aRecipes) {
  TReceitaMain lBook;
  Fill(lBook, aRecipes);
  TRecipeTree lTree;
  lTree.Build(lBook);
  return lTree;
}

// Items as a widget holds them: a text, the recipe's identifier, children; the top level is item 0.
struct TPlainTree {
  struct TItem {
    QString Text;
    int ID = -1;
    std::vector<int> Children;
  };
  std::vector<TItem> Items{TItem{}};
  std::vector<int> ItemOf;  // the item of each node

  explicit TPlainTree(const std::vector<TTreeNode>& aNodes) {
    ItemOf = Create(aNodes, std::vector<int>(aNodes.size(), -1));
  }

  // An item for every node without one, under its parent when that is new too.
  std::vector<int> Create(const std::vector<TTreeNode>& aNodes, const std::vector<int>& aKept) {
    std::vector<int> lItemOf(aNodes.size(), -1);
    for (size_t i = 0; i < aNodes.size(); ++i) {
      if (aKept[i] >= 0) {
        lItemOf[i] = ItemOf[static_cast<size_t>(aKept[i])];
        continue;
      }
      lItemOf[i] = static_cast<int>(Items.size());
      Items.push_back({aNodes[i].Text, aNodes[i].Receita < 0 ? -1 : aNodes[i].ID, {}});
      const int lParent = aNodes[i].Parent;
      if (lParent < 0)
        Items[0].Children.push_back(lItemOf[i]);
      else if (aKept[static_cast<size_t>(lParent)] < 0)
        Items[static_cast<size_t>(lItemOf[static_cast<size_t>(lParent)])].Children.push_back(lItemOf[i]);
    }
    return lItemOf;
  }

  // The edits applied as the window applies them to its items.
  void Apply(const std::vector<TTreeNode>& aBuilt, const TRecipeTreeEdits& aEdits) {
    // The new top-level items were added to the top by Create; they come in through the edits.
    std::vector<int> lItemOf = Create(aBuilt, aEdits.Kept());
    std::vector<int>& lTop = Items[0].Children;
    lTop.erase(std::remove_if(lTop.begin(), lTop.end(), [&](int aItem) { return aItem >= FirstNew; }), lTop.end());
    for (const TTreeEdit& lEdit : aEdits.Edits()) {
      const int lParent = lEdit.Parent < 0 ? 0 : lItemOf[static_cast<size_t>(lEdit.Parent)];
      std::vector<int>& lChildren = Items[static_cast<size_t>(lParent)].Children;
      switch (lEdit.Kind) {
        case TTreeEdit::TKind::Take:
          ASSERT_LT(lEdit.Row, static_cast<int>(lChildren.size()));
          ASSERT_EQ(lChildren[static_cast<size_t>(lEdit.Row)], ItemOf[static_cast<size_t>(lEdit.Nodes.front())]);
          lChildren.erase(lChildren.begin() + lEdit.Row);
          break;
        case TTreeEdit::TKind::Insert: {
          ASSERT_LE(lEdit.Row, static_cast<int>(lChildren.size()));
          std::vector<int> lInserted;
          for (int lNode : lEdit.Nodes) lInserted.push_back(lItemOf[static_cast<size_t>(lNode)]);
          lChildren.insert(lChildren.begin() + lEdit.Row, lInserted.begin(), lInserted.end());
          break;
        }
        case TTreeEdit::TKind::Rename:
          Items[static_cast<size_t>(lItemOf[static_cast<size_t>(lEdit.Nodes.front())])].Text =
              aBuilt[static_cast<size_t>(lEdit.Nodes.front())].Text;
          break;
      }
    }
    ItemOf = std::move(lItemOf);
  }

  // Every item in pre-order as "level|text|identifier".
  QStringList PreOrder() const {
    QStringList lNodes;
    std::vector<std::pair<int, int>> lStack;
    for (auto i = Items[0].Children.rbegin(); i != Items[0].Children.rend(); ++i) lStack.emplace_back(*i, 0);
    while (!lStack.empty()) {
      const auto [lItem, lDepth] = lStack.back();
      lStack.pop_back();
      const TItem& lOne = Items[static_cast<size_t>(lItem)];
      lNodes << QStringLiteral("%1|%2|%3").arg(lDepth).arg(lOne.Text).arg(lOne.ID);
      for (auto i = lOne.Children.rbegin(); i != lOne.Children.rend(); ++i) lStack.emplace_back(*i, lDepth + 1);
    }
    return lNodes;
  }

  int FirstNew = 0;
};

QStringList PreOrder(const std::vector<TTreeNode>& aNodes) { return TPlainTree(aNodes).PreOrder(); }

// Plans from aBefore to aAfter, applies the plan to items of aBefore and checks the result.
TRecipeTreeEdits ExpectTheBuild(const QList<TRecipe>& aBefore, const QList<TRecipe>& aAfter) {
  const TRecipeTree lShown = Build(aBefore);
  const TRecipeTree lBuilt = Build(aAfter);
  TPlainTree lItems(lShown.Nodes());
  const std::vector<int> lShownItems = lItems.ItemOf;
  TRecipeTreeEdits lEdits;
  lEdits.Plan(lShown.Nodes(), lBuilt.Nodes());
  lItems.FirstNew = static_cast<int>(lItems.Items.size());
  lItems.Apply(lBuilt.Nodes(), lEdits);
  EXPECT_EQ(lItems.PreOrder(), PreOrder(lBuilt.Nodes()));
  // A kept node has its old item, and a new one a new item.
  for (size_t i = 0; i < lBuilt.Nodes().size(); ++i) {
    const int lKept = lEdits.Kept()[i];
    if (lKept >= 0)
      EXPECT_EQ(lItems.ItemOf[i], lShownItems[static_cast<size_t>(lKept)]) << i;
    else
      EXPECT_GE(lItems.ItemOf[i], lItems.FirstNew) << i;
  }
  return lEdits;
}

TEST(RecipeTreeEdits, ASmallChangeTouchesFewItems) {
  const struct {
    const char* Case;
    QList<TRecipe> Before;
    QList<TRecipe> After;
    int Taken;
    int Created;
    int Edits;
  } lCases[] = {
      {"nothing changed", {{1, "A", "Bolos"}, {2, "B", "Doces"}}, {{1, "A", "Bolos"}, {2, "B", "Doces"}}, 0, 0, 0},
      {"a recipe deleted in the middle of its category",
       {{1, "A", "Bolos"}, {2, "B", "Bolos"}, {3, "C", "Bolos"}},
       {{1, "A", "Bolos"}, {3, "C", "Bolos"}},
       1,
       0,
       1},
      {"a recipe saved at the end", {{1, "A", "Bolos"}}, {{1, "A", "Bolos"}, {2, "B", "Bolos"}}, 0, 1, 1},
      {"a title rewritten", {{1, "A", "Bolos"}, {2, "B", "Bolos"}}, {{1, "A", "Bolos"}, {2, "X", "Bolos"}}, 0, 0, 1},
      {"a recipe moved to another category",
       {{1, "A", "Bolos"}, {2, "B", "Doces"}, {3, "C", "Bolos"}},
       {{1, "A", "Bolos"}, {2, "B", "Doces"}, {3, "C", "Doces"}},
       1,
       1,
       2},
      {"the categories change places: one moves, with all its recipes kept",
       {{1, "A", "Bolos"}, {2, "B", "Doces"}, {3, "C", "Bolos"}},
       {{2, "B", "Doces"}, {3, "C", "Bolos"}},
       2,
       0,
       3},
      {"a title becomes the category of a later recipe",
       {{1, "Bolos", "Doces"}, {2, "D", "X"}},
       {{1, "Bolos", "Doces"}, {2, "D", "Bolos"}},
       1,
       1,
       2},
      {"two recipes of one title: the one that stays keeps its item",
       {{1, "Pudim", "Doces"}, {2, "Pudim", "Doces"}},
       {{2, "Pudim", "Doces"}},
       1,
       0,
       1},
      {"a category and a recipe of one text are told apart",
       {{1, "Bolos", "Bolos"}, {2, "A", "Bolos"}},
       {{2, "A", "Bolos"}},
       1,
       0,
       1},
  };
  for (const auto& c : lCases) {
    SCOPED_TRACE(c.Case);
    const TRecipeTreeEdits lEdits = ExpectTheBuild(c.Before, c.After);
    EXPECT_EQ(lEdits.Taken(), c.Taken);
    EXPECT_EQ(lEdits.Created(), c.Created);
    EXPECT_EQ(static_cast<int>(lEdits.Edits().size()), c.Edits);
  }
}

// Random books over few texts, so that titles are categories and categories are shared, changed
// by deletions, new recipes, new titles and new categories: the edits always give the build.
TEST(RecipeTreeEdits, TheEditsGiveTheBuildAfterAnyChange) {
  const QStringList lTexts = {QStringLiteral("Bolos"), QStringLiteral("Doces"), QStringLiteral("bolos"),
                              QStringLiteral("A"), QStringLiteral("B")};
  QRandomGenerator lRandom(20110307);
  for (int lRound = 0; lRound < 400; ++lRound) {
    auto lText = [&] { return lTexts[lRandom.bounded(lTexts.size())]; };
    QList<TRecipe> lBefore;
    int lID = 0;
    for (int i = lRandom.bounded(25); i > 0; --i) lBefore.append({++lID, lText(), lText()});
    QList<TRecipe> lAfter = lBefore;
    for (int lChange = lRandom.bounded(1, 5); lChange > 0; --lChange) {
      const int lAt = lAfter.isEmpty() ? 0 : static_cast<int>(lRandom.bounded(lAfter.size()));
      switch (lAfter.isEmpty() ? 0 : lRandom.bounded(4)) {
        case 0:
          lAfter.append({++lID, lText(), lText()});
          break;
        case 1:
          lAfter.removeAt(lAt);
          break;
        case 2:
          lAfter[lAt].Titulo = lText();
          break;
        default:
          lAfter[lAt].Categoria = lText();
          break;
      }
    }
    SCOPED_TRACE(lRound);
    ExpectTheBuild(lBefore, lAfter);
    if (::testing::Test::HasFailure()) return;
  }
}

}  // namespace
