set(BENCH_DEPS gf_game_all)
