set(BENCH_DEPS gf_board_driver)
