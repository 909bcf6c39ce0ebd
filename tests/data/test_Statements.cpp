// SPDX-License-Identifier: GPL-3.0-or-later
// Every statement the data layer runs, as its named builder writes it, character for character.
#include "data/uDBConfiguration.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

TEST(Statements, EachBuilderWritesTheStatementItsOperationRuns) {
  const QString q = QStringLiteral("d'Ana %1");  // a quote doubled, a placeholder left alone
  const QDate lDate(2011, 3, 7);
  const struct {
    const char* Builder;
    QString Got;
    const char* Expected;
  } lCases[] = {
      {"SaveReceitaSQL", TDBConfig::SaveReceitaSQL(q, lDate, 12, QStringLiteral("Dôces"), q, QString(), 4),
       "Insert into Receita (Descricao, DtCadastro, Quantidade, Categoria, Preparo, Obs, Responsavel) values "
       "('d''Ana %1', '2011-03-07', 12, 'Dôces', 'd''Ana %1', '', 4) returning ID"},
      {"SaveReceitaLinhaSQL", TDBConfig::SaveReceitaLinhaSQL(3, 9, QStringLiteral("2.50")),
       "Insert into ReceitaFinal (INGREDIENTES_ID, RECEITA_ID, QUANTIDADE) values (3, 9, 2.50)"},
      {"UpdateReceitaSQL",
       TDBConfig::UpdateReceitaSQL(9, q, QStringLiteral("12"), QStringLiteral("Bebidas"), q, q, QStringLiteral("4")),
       "Update Receita Set Descricao = 'd''Ana %1', Quantidade = '12', Categoria = 'Bebidas', Preparo = 'd''Ana %1', "
       "Obs = 'd''Ana %1', Responsavel = '4' where ID = 9"},
      {"ClearReceitaLinhasSQL", TDBConfig::ClearReceitaLinhasSQL(9), "Delete from ReceitaFinal where Receita_ID = 9"},
      {"DeleteReceitaLinhasSQL", TDBConfig::DeleteReceitaLinhasSQL(9), "Delete from RECEITAFINAL where RECEITA_ID = 9"},
      {"DeleteReceitaSQL", TDBConfig::DeleteReceitaSQL(9), "Delete from Receita where ID = 9"},
      {"SaveIngredienteSQL", TDBConfig::SaveIngredienteSQL(q, QStringLiteral("g"), 2.5),
       "Insert into Ingrediente (Nome, Unidade, Preco) values ('d''Ana %1', 'g', 2.50)"},
      {"AlterIngredienteSQL", TDBConfig::AlterIngredienteSQL(7, q, QStringLiteral("g"), -1),
       "Update Ingrediente set Nome = 'd''Ana %1', Unidade = 'g', Preco = -1.00 where ID = 7"},
      {"SearchIngredientesSQL, all", TDBConfig::SearchIngredientesSQL(QString()), "Select * from Ingrediente"},
      {"SearchIngredientesSQL", TDBConfig::SearchIngredientesSQL(q),
       "Select * from Ingrediente where Nome like '%d''Ana %1%'"},
      {"SearchIngForComboSQL", TDBConfig::SearchIngForComboSQL(),
       "Select ID, Nome, Unidade from Ingrediente order by Nome"},
      {"SaveResponsavelSQL",
       TDBConfig::SaveResponsavelSQL(q, QStringLiteral("h"), QStringLiteral("1234567890"), QStringLiteral("a@b"),
                                     QStringLiteral("ana"), true, lDate),
       "Insert into Responsavel (Nome, Telefone, Email, Login, Senha, DtCadastro, IsUser) values ('d''Ana %1', "
       "'1234567890', 'a@b', 'ana', 'h', '2011-03-07', '1')"},
      {"AlterReponsavelSQL, with a password",
       TDBConfig::AlterReponsavelSQL(3, q, QStringLiteral("h"), QStringLiteral("12"), QStringLiteral("a@b"),
                                     QStringLiteral("ana"), false),
       "Update Responsavel set Nome = 'd''Ana %1', Telefone = '12', Email = 'a@b', Login = 'ana', Senha = 'h', "
       "IsUser = '0' where ID = 3"},
      {"AlterReponsavelSQL, without", TDBConfig::AlterReponsavelSQL(3, q, QString(), QString(), QString(), q, true),
       "Update Responsavel set Nome = 'd''Ana %1', Telefone = '', Email = '', Login = 'd''Ana %1', IsUser = '1' "
       "where ID = 3"},
      {"SearchRespSQL", TDBConfig::SearchRespSQL(QStringLiteral("an")),
       "Select ID, Nome, Telefone, Email, Login, IsUser from Responsavel where Nome like '%an%'"},
      {"SearchRespForComboSQL", TDBConfig::SearchRespForComboSQL(), "Select ID, Nome from Responsavel order by Nome"},
      {"EventoMudancaSQL", TDBConfig::EventoMudancaSQL(), "RECEITA_MUDANCA"},
      {"DescricaoLivroSQL", TDBConfig::DescricaoLivroSQL(),
       "Select rdb$get_context('SYSTEM', 'NETWORK_PROTOCOL') as PROTOCOLO, rdb$get_context('SYSTEM', 'DB_NAME') as "
       "ARQUIVO, current_user as LOGIN from rdb$database"},
      {"TravaReceitaSQL", TDBConfig::TravaReceitaSQL(9), "Select ID from Receita where ID = 9 with lock"},
      {"LeIngredienteSQL", TDBConfig::LeIngredienteSQL(7),
       "Select Nome, Unidade, Preco from Ingrediente where ID = 7 with lock"},
      {"LeResponsavelSQL", TDBConfig::LeResponsavelSQL(4),
       "Select Nome, Telefone, Email, Login, IsUser from Responsavel where ID = 4 with lock"},
  };
  for (const auto& c : lCases) EXPECT_EQ(c.Got.toStdString(), c.Expected) << c.Builder;
}

}  // namespace
