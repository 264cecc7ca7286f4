template ${result} ${function}(
    ${parameters});
