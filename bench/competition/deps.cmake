set(BENCH_DEPS gf_game_all gf_support_game)
