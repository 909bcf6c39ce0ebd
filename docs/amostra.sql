-- SPDX-License-Identifier: GPL-3.0-or-later
-- A small sample book: the pictures of the guide (make screenshots) are taken on it.
INSERT INTO Responsavel (ID, Nome, Telefone, Email, DtCadastro, IsUser) VALUES (1, 'Dona Benta', '1133334444', 'benta@example.org', '2026-03-07', 0);
INSERT INTO Responsavel (ID, Nome, Telefone, Email, DtCadastro, IsUser) VALUES (2, 'Tia Nastácia', NULL, NULL, '2026-03-07', 0);

INSERT INTO Ingrediente (ID, Nome, Unidade, Preco) VALUES (1, 'Farinha de trigo', 'xícara', 0.90);
INSERT INTO Ingrediente (ID, Nome, Unidade, Preco) VALUES (2, 'Açúcar', 'xícara', 0.80);
INSERT INTO Ingrediente (ID, Nome, Unidade, Preco) VALUES (3, 'Ovo', 'unidade', 0.75);
INSERT INTO Ingrediente (ID, Nome, Unidade, Preco) VALUES (4, 'Leite', 'ml', 0.01);
INSERT INTO Ingrediente (ID, Nome, Unidade, Preco) VALUES (5, 'Manteiga', 'colher de sopa', 0.60);
INSERT INTO Ingrediente (ID, Nome, Unidade, Preco) VALUES (6, 'Fermento em pó', 'colher de sopa', 0.40);
INSERT INTO Ingrediente (ID, Nome, Unidade, Preco) VALUES (7, 'Fubá', 'xícara', 0.50);
INSERT INTO Ingrediente (ID, Nome, Unidade, Preco) VALUES (8, 'Queijo minas', 'g', 0.05);
INSERT INTO Ingrediente (ID, Nome, Unidade, Preco) VALUES (9, 'Polvilho azedo', 'xícara', 1.20);
INSERT INTO Ingrediente (ID, Nome, Unidade, Preco) VALUES (10, 'Sal', 'pitada', 0);
INSERT INTO Ingrediente (ID, Nome, Unidade, Preco) VALUES (11, 'Laranja', 'unidade', 0.90);
INSERT INTO Ingrediente (ID, Nome, Unidade, Preco) VALUES (12, 'Óleo', 'xícara', 1.10);

INSERT INTO Receita (ID, Descricao, DtCadastro, Quantidade, Categoria, Preparo, Obs, Responsavel)
VALUES (1, 'Bolo de fubá', '2026-03-07', 12, 'Dôces',
'Bata os ovos com o açúcar até clarear.' || ASCII_CHAR(13) || ASCII_CHAR(10) ||
'Junte o leite, a manteiga, o fubá e a farinha, e por fim o fermento.' || ASCII_CHAR(13) || ASCII_CHAR(10) ||
'Asse em forma untada, forno médio, por 40 minutos.',
'Fica ainda melhor com erva-doce.', 1);
INSERT INTO ReceitaFinal (INGREDIENTES_ID, RECEITA_ID, QUANTIDADE) VALUES (7, 1, 2);
INSERT INTO ReceitaFinal (INGREDIENTES_ID, RECEITA_ID, QUANTIDADE) VALUES (1, 1, 1);
INSERT INTO ReceitaFinal (INGREDIENTES_ID, RECEITA_ID, QUANTIDADE) VALUES (2, 1, 1.5);
INSERT INTO ReceitaFinal (INGREDIENTES_ID, RECEITA_ID, QUANTIDADE) VALUES (3, 1, 3);
INSERT INTO ReceitaFinal (INGREDIENTES_ID, RECEITA_ID, QUANTIDADE) VALUES (4, 1, 240);
INSERT INTO ReceitaFinal (INGREDIENTES_ID, RECEITA_ID, QUANTIDADE) VALUES (5, 1, 2);
INSERT INTO ReceitaFinal (INGREDIENTES_ID, RECEITA_ID, QUANTIDADE) VALUES (6, 1, 1);

INSERT INTO Receita (ID, Descricao, DtCadastro, Quantidade, Categoria, Preparo, Obs, Responsavel)
VALUES (2, 'Bolo de laranja', '2026-03-08', 10, 'Dôces',
'Bata no liquidificador as laranjas, os ovos e o óleo.' || ASCII_CHAR(13) || ASCII_CHAR(10) ||
'Misture com o açúcar, a farinha e o fermento; asse por 35 minutos.', '', 2);
INSERT INTO ReceitaFinal (INGREDIENTES_ID, RECEITA_ID, QUANTIDADE) VALUES (11, 2, 2);
INSERT INTO ReceitaFinal (INGREDIENTES_ID, RECEITA_ID, QUANTIDADE) VALUES (3, 2, 3);
INSERT INTO ReceitaFinal (INGREDIENTES_ID, RECEITA_ID, QUANTIDADE) VALUES (12, 2, 0.5);
INSERT INTO ReceitaFinal (INGREDIENTES_ID, RECEITA_ID, QUANTIDADE) VALUES (2, 2, 2);
INSERT INTO ReceitaFinal (INGREDIENTES_ID, RECEITA_ID, QUANTIDADE) VALUES (1, 2, 2);
INSERT INTO ReceitaFinal (INGREDIENTES_ID, RECEITA_ID, QUANTIDADE) VALUES (6, 2, 1);

INSERT INTO Receita (ID, Descricao, DtCadastro, Quantidade, Categoria, Preparo, Obs, Responsavel)
VALUES (3, 'Pão de queijo', '2026-03-09', 30, 'Salgados',
'Escalde o polvilho com o leite e o óleo ferventes.' || ASCII_CHAR(13) || ASCII_CHAR(10) ||
'Junte os ovos e o queijo, sove e faça bolinhas; asse em forno quente.', '', 2);
INSERT INTO ReceitaFinal (INGREDIENTES_ID, RECEITA_ID, QUANTIDADE) VALUES (9, 3, 4);
INSERT INTO ReceitaFinal (INGREDIENTES_ID, RECEITA_ID, QUANTIDADE) VALUES (4, 3, 250);
INSERT INTO ReceitaFinal (INGREDIENTES_ID, RECEITA_ID, QUANTIDADE) VALUES (12, 3, 0.5);
INSERT INTO ReceitaFinal (INGREDIENTES_ID, RECEITA_ID, QUANTIDADE) VALUES (3, 3, 2);
INSERT INTO ReceitaFinal (INGREDIENTES_ID, RECEITA_ID, QUANTIDADE) VALUES (8, 3, 200);
INSERT INTO ReceitaFinal (INGREDIENTES_ID, RECEITA_ID, QUANTIDADE) VALUES (10, 3, 1);

INSERT INTO Receita (ID, Descricao, DtCadastro, Quantidade, Categoria, Preparo, Obs, Responsavel)
VALUES (4, 'Broa de milho', '2026-03-10', 8, 'Quitutes',
'Misture tudo, faça broinhas e asse até dourar.', '', 1);
INSERT INTO ReceitaFinal (INGREDIENTES_ID, RECEITA_ID, QUANTIDADE) VALUES (7, 4, 2);
INSERT INTO ReceitaFinal (INGREDIENTES_ID, RECEITA_ID, QUANTIDADE) VALUES (2, 4, 1);
INSERT INTO ReceitaFinal (INGREDIENTES_ID, RECEITA_ID, QUANTIDADE) VALUES (3, 4, 2);
INSERT INTO ReceitaFinal (INGREDIENTES_ID, RECEITA_ID, QUANTIDADE) VALUES (5, 4, 3);
COMMIT;
