# The start-up measurement spawns the game and the bare window program; the bare program needs
# only the runtime.
set(BENCH_DEPS gf_game_all)
