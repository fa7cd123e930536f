// Charts library: line chart and pie diagram.
